// Host costs that scripts pay per command: the list of tappable buttons on a screen of n
// buttons under a popup (one scene walk, then each button checked against the backdrops
// drawn after it; the old walk of the whole scene per button is the baseline), and a script frame of ten `expect`s on the menu scene, which read the
// state built once for the frame rather than building it once per `expect`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands/Expectation.h"
#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace vg {
namespace {

// n buttons in rows of panels, and a popup with its backdrop and one button over all of them.
void BuildButtons(Engine& engine, int n) {
  GameObject& canvas = engine.CreateObject("Canvas");
  for (int i = 0; i < n; ++i) {
    GameObject& panel = i % 16 == 0 ? engine.CreateObject("Panel", &canvas) : *canvas.children().back();
    Button& b = engine.CreateObject("Button" + std::to_string(i), &panel).AddComponent<Button>();
    b.rect = {static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 10, 10, 10};
  }
  GameObject& popup = engine.CreateObject("Popup", &canvas);
  Image& backdrop = engine.CreateObject("Backdrop", &popup).AddComponent<Image>();
  backdrop.rect = Rect::WholeScreen();
  backdrop.raycastTarget = true;
  engine.CreateObject("Close", &popup).AddComponent<Button>().rect = {0, 0, 50, 50};
}

void BM_TappablePaths(benchmark::State& state) {
  Engine engine;
  BuildButtons(engine, static_cast<int>(state.range(0)));
  HeadlessHost host(engine, 1.0 / 60);
  host.Frames(1);
  for (auto _ : state) benchmark::DoNotOptimize(host.TappablePaths());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TappablePaths)->Arg(1 << 10)->Arg(1 << 13)->Arg(1 << 16)->Unit(benchmark::kMicrosecond)->Complexity();

// Baseline: the check as the host made it before, one walk of the whole scene per button.
void DrawOrder(const GameObject& o, std::vector<const GameObject*>& out) {
  out.push_back(&o);
  for (const GameObject* c : o.children()) DrawOrder(*c, out);
}
const GameObject* CoveredByWalkingTheScene(const Engine& engine, const Widget& widget) {
  std::vector<const GameObject*> order;
  for (const GameObject* r : engine.roots()) DrawOrder(*r, order);
  const float cx = widget.rect.x + widget.rect.width / 2, cy = widget.rect.y + widget.rect.height / 2;
  bool after = false;
  for (const GameObject* o : order) {
    if (o == &widget.gameObject()) {
      after = true;
      continue;
    }
    if (!after || !o->activeInHierarchy()) continue;
    for (const Image* img : o->GetComponents<Image>())
      if (img->raycastTarget && img->visible() && img->rect.Contains(cx, cy)) return o;
  }
  return nullptr;
}
void BM_TappablePathsWalkPerButton(benchmark::State& state) {
  Engine engine;
  BuildButtons(engine, static_cast<int>(state.range(0)));
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) {
    std::vector<std::string> out;
    for (Button* b : engine.FindObjectsOfType<Button>())
      if (b->IsInteractable() && !CoveredByWalkingTheScene(engine, *b)) out.push_back(b->gameObject().Path());
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_TappablePathsWalkPerButton)->Arg(1 << 10)->Arg(1 << 13)->Unit(benchmark::kMicrosecond);

// Ten expectations against the menu scene, as a script frame checks them.
constexpr const char* kExpectations[] = {
    "scene == UIScene", "menu.screen == MAIN_MENU", "profile.PlayerGold == 500", "profile.PlayerCash == 2000",
    "texts.Canvas/MainMenu/GoldText == \"500\"", "buttons contains \"Canvas/MainMenu/PlayButton\"",
    "ads.broker == true", "profile.CarsList[4].UnlockPrice == 10000", "statics.MConstants.isGameOver == false",
    "device.volume == 1.0"};

template <bool kOncePerFrame>
void BM_TenExpectsPerFrame(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "vg-hostbench-XXXXXX").string();
  if (!::mkdtemp(dir.data())) {
    state.SkipWithError("no temporary directory");
    return;
  }
  EngineSettings settings;
  settings.persistentDataPath = dir;
  Engine engine(settings);
  HeadlessHost host(engine, 1.0 / 60);
  const GameSetupResult setup = InstallGame(engine, host, HostOptions{});
  if (!setup.ok) {
    state.SkipWithError(setup.error.c_str());
    return;
  }
  engine.LoadScene(setup.startScene);
  host.Frames(2);
  for (auto _ : state) {
    host.Frames(1);
    for (const char* e : kExpectations) {
      const ExpectResult r = kOncePerFrame ? CheckExpectation(host.FrameState(), e) : CheckExpectation(host.State(), e);
      if (!r.ok) state.SkipWithError(r.message.c_str());
    }
  }
  std::filesystem::remove_all(dir);
}
// Baseline: the state built again for every expectation, as the host did before.
BENCHMARK(BM_TenExpectsPerFrame<false>)->Name("BM_TenExpectsPerFrame/StatePerExpect")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TenExpectsPerFrame<true>)->Name("BM_TenExpectsPerFrame/StateOncePerFrame")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
