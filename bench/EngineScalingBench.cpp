// Engine costs that must grow linearly with the work, each at 1k, 8k and 64k: destroying
// siblings, destroying objects that own routines (directly, by a scene load and by
// deactivating their parent), destroying one object per frame in a big scene, stopping a
// routine by id, frames with many routines waiting, and a world position deep in a hierarchy.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

constexpr double kFrame = 1.0 / 60;

class Plain : public Component {};

class Sleeper : public Component {
 public:
  RoutineId id;
  void Begin() { id = StartCoroutine(Sleep()); }

 private:
  Routine Sleep() {
    for (;;) co_await WaitForSeconds{1e6f};
  }
};

void ScalingArgs(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMillisecond);
}

// Runs `timed` on a fresh engine built by `build`, with setup and teardown left out of the time.
template <class Build, class Timed>
void OnFreshEngine(benchmark::State& state, Build build, Timed timed) {
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    build(*engine, static_cast<int>(state.range(0)));
    engine->RunFrame(kFrame);
    state.ResumeTiming();
    timed(*engine);
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}

void BM_DestroySiblingsInOneFrame(benchmark::State& state) {
  OnFreshEngine(
      state,
      [](Engine& e, int n) {
        GameObject& root = e.CreateObject("root");
        for (int i = 0; i < n; ++i) e.CreateObject("child", &root).AddComponent<Plain>();
      },
      [](Engine& e) {
        GameObject& root = *e.Find("root");
        const std::vector<GameObject*> kids = root.children();
        for (GameObject* k : kids) e.Destroy(*k);
        e.RunFrame(kFrame);
      });
}
BENCHMARK(BM_DestroySiblingsInOneFrame)->Apply(ScalingArgs);

void BuildSleepers(Engine& e, GameObject* parent, int n) {
  for (int i = 0; i < n; ++i) e.CreateObject("sleeper", parent).AddComponent<Sleeper>().Begin();
}

void BM_DestroyRoutineOwners(benchmark::State& state) {
  OnFreshEngine(
      state, [](Engine& e, int n) { BuildSleepers(e, nullptr, n); },
      [](Engine& e) {
        for (GameObject* o : e.roots()) e.Destroy(*o);
        e.RunFrame(kFrame);
      });
}
BENCHMARK(BM_DestroyRoutineOwners)->Apply(ScalingArgs);

void BM_SceneLoadOverRoutineOwners(benchmark::State& state) {
  OnFreshEngine(
      state,
      [](Engine& e, int n) {
        e.RegisterScene("empty", [](Engine&) {});
        BuildSleepers(e, nullptr, n);
      },
      [](Engine& e) {
        e.LoadScene("empty");
        e.RunFrame(kFrame);
      });
}
BENCHMARK(BM_SceneLoadOverRoutineOwners)->Apply(ScalingArgs);

void BM_DeactivateParentOfRoutineOwners(benchmark::State& state) {
  OnFreshEngine(
      state, [](Engine& e, int n) { BuildSleepers(e, &e.CreateObject("root"), n); },
      [](Engine& e) { e.Find("root")->SetActive(false); });
}
BENCHMARK(BM_DeactivateParentOfRoutineOwners)->Apply(ScalingArgs);

// Per frame: one object of the scene destroyed, one created in its place.
void BM_DestroyOnePerFrame(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<GameObject*> parents;
  for (int p = 0; p < 16; ++p) parents.push_back(&e.CreateObject("group"));
  std::vector<GameObject*> live;
  for (int i = 0; i < n; ++i) {
    live.push_back(&e.CreateObject("o", parents[static_cast<std::size_t>(i % 16)]));
    live.back()->AddComponent<Plain>();
  }
  e.RunFrame(kFrame);
  std::size_t next = 0;
  for (auto _ : state) {
    GameObject*& slot = live[next];
    GameObject* parent = slot->parent();
    e.Destroy(*slot);
    slot = &e.CreateObject("o", parent);
    slot->AddComponent<Plain>();
    e.RunFrame(kFrame);
    next = (next + 1) % live.size();
  }
}
BENCHMARK(BM_DestroyOnePerFrame)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// Per iteration: the oldest routine stopped by its id, a new one started.
void BM_StopRoutineById(benchmark::State& state) {
  Engine e;
  const int n = static_cast<int>(state.range(0));
  std::vector<Sleeper*> sleepers;
  for (int i = 0; i < n; ++i) {
    sleepers.push_back(&e.CreateObject("s").AddComponent<Sleeper>());
    sleepers.back()->Begin();
  }
  e.RunFrame(kFrame);
  std::size_t next = 0;
  std::int64_t ops = 0;
  for (auto _ : state) {
    Sleeper& s = *sleepers[next];
    s.StopCoroutine(s.id);
    s.Begin();
    next = (next + 1) % sleepers.size();
    if (++ops % 1024 == 0) e.RunFrame(kFrame);  // lets stopped routines be swept
  }
}
BENCHMARK(BM_StopRoutineById)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// A frame in which n routines wait and none is due.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
  Engine e;
  BuildSleepers(e, nullptr, static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) e.RunFrame(kFrame);
  for (auto _ : state) e.RunFrame(kFrame);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMicrosecond);

// The deepest object's world position after its root moved.
void BM_WorldPositionAtDepth(benchmark::State& state) {
  Engine e;
  GameObject* root = &e.CreateObject("0");
  GameObject* leaf = root;
  for (int i = 1; i < state.range(0); ++i) {
    leaf = &e.CreateObject("d", leaf);
    leaf->SetPosition(leaf->position() + Vector3{0, 1, 0});
  }
  float x = 0;
  for (auto _ : state) {
    x += 1;
    root->SetPosition({x, 0, 0});
    benchmark::DoNotOptimize(leaf->position());
  }
}
BENCHMARK(BM_WorldPositionAtDepth)->Arg(10)->Arg(160)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
