// Headless host: the two clocks, taps and the state report.
#include "app/hosts/HeadlessHost.h"

#include <cmath>
#include <thread>

#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vg {

// Steps the engine and acts on its widgets as a player would. RunOneFrame is the one place a frame
// runs: Frames, Wait and RunDueFrames lead to it, as do Tap, Slide and Back after their input, so
// pacing and the frame observer apply to them all. State reads the engine into JSON, and
// FrameState keeps that result until the frame number changes. nextFrame_ is the deadline of the
// next frame on the wall clock; it starts at the present, so the first frame is due at once.
HeadlessHost::HeadlessHost(Engine& engine, double frameSeconds, HostClock clock)
    : engine_(engine), frameSeconds_(frameSeconds), clock_(clock), nextFrame_(std::chrono::steady_clock::now()) {}

GameHost::EventClock HeadlessHost::eventClock() const {
  // The returned clock refers to the engine and not to this host, so it stays usable after the
  // host is gone.
  if (clock_ == HostClock::Virtual)
    return [&engine = engine_] { return static_cast<double>(engine.time().realtimeSinceStartup); };
  return [] {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  };
}

void HeadlessHost::RunOneFrame() {
  if (clock_ == HostClock::Wall) {
    std::this_thread::sleep_until(nextFrame_);
    // The deadline moves on from the previous deadline, not from the present, so small delays do
    // not add up. At 60 frames per second, a frame that starts 3 ms late still leaves the next one
    // due 16.7 ms after the old deadline. A deadline already past makes sleep_until return at
    // once.
    nextFrame_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameSeconds_));
  }
  // The engine is given the fixed frame length on both clocks, never a measured time.
  engine_.RunFrame(frameSeconds_);
  if (frameObserver_) frameObserver_();
}

void HeadlessHost::Frames(long count) {
  for (long i = 0; i < count && !engine_.quitRequested(); ++i) RunOneFrame();
}

// Rounds to the nearest whole frame: at 60 frames per second 0.02 s is 1.2 frames and runs one,
// while 0.005 s is 0.3 and runs none.
void HeadlessHost::Wait(double seconds) { Frames(static_cast<long>(std::llround(seconds / frameSeconds_))); }

std::chrono::steady_clock::time_point HeadlessHost::RunDueFrames() {
  using Clock = std::chrono::steady_clock;
  if (clock_ == HostClock::Virtual) return Clock::time_point::max();
  // After a long stall (a suspended terminal) the game does not race to catch up: a few
  // frames run, and the rest of the gap is skipped.
  constexpr int kMaxCatchUp = 5;
  int ran = 0;
  while (Clock::now() >= nextFrame_ && !engine_.quitRequested()) {
    // The count is compared before it is raised, so five frames run and the sixth pass moves the
    // deadline to the present and leaves.
    if (ran++ == kMaxCatchUp) {
      nextFrame_ = Clock::now();
      break;
    }
    RunOneFrame();
  }
  return nextFrame_;
}

namespace {
// The usable widgets of type T whose path equals name, else whose object name does.
template <class T>
std::vector<T*> Matches(Engine& engine, std::string_view name) {
  std::vector<T*> byPath, byName;
  for (T* w : engine.FindObjectsOfType<T>()) {
    if (!HitTest::Usable(*w)) continue;
    if (w->gameObject().Path() == name) byPath.push_back(w);
    else if (w->gameObject().name == name) byName.push_back(w);
  }
  // A path match outranks name matches, which is what lets a full path settle an ambiguous name.
  // Unusable widgets were skipped earlier, so a hidden namesake causes no ambiguity.
  return byPath.empty() ? byName : byPath;
}

std::string Ambiguous(std::string_view name, const std::vector<std::string>& paths) {
  std::string msg = "'";
  msg.append(name).append("' is ambiguous; use a path:");
  for (const auto& p : paths) msg.append(" ").append(p);
  return msg;
}
}  // namespace

std::string HeadlessHost::Tap(std::string_view name) {
  auto buttons = Matches<Button>(engine_, name);
  auto toggles = Matches<Toggle>(engine_, name);
  // The preference for paths applies within each type, so a button matched by path and a toggle
  // matched by name still count as two.
  const std::size_t total = buttons.size() + toggles.size();
  if (total == 0) return "no visible, interactable button '" + std::string(name) + "'";
  if (total > 1) {
    std::vector<std::string> paths;
    for (auto* b : buttons) paths.push_back(b->gameObject().Path());
    for (auto* t : toggles) paths.push_back(t->gameObject().Path());
    return Ambiguous(name, paths);
  }
  // Exactly one widget is left here, so when there is no button the toggle list cannot be empty.
  const Widget& w = buttons.empty() ? static_cast<const Widget&>(*toggles.front()) : *buttons.front();
  if (const GameObject* cover = HitTest(engine_).CoveredBy(w))
    return "'" + std::string(name) + "' is covered by " + cover->Path();
  if (!buttons.empty())
    buttons.front()->Click();
  else
    toggles.front()->Click();
  Frames(1);
  return {};
}

std::string HeadlessHost::Slide(std::string_view name, float value) {
  auto sliders = Matches<Slider>(engine_, name);
  if (sliders.empty()) return "no visible, interactable slider '" + std::string(name) + "'";
  if (sliders.size() > 1) {
    std::vector<std::string> paths;
    for (auto* s : sliders) paths.push_back(s->gameObject().Path());
    return Ambiguous(name, paths);
  }
  if (const GameObject* cover = HitTest(engine_).CoveredBy(*sliders.front()))
    return "'" + std::string(name) + "' is covered by " + cover->Path();
  sliders.front()->SetValue(value);
  Frames(1);
  return {};
}

void HeadlessHost::Back() {
  // The key is pressed before the frame runs, so that frame is the one that can react to it.
  engine_.input().PressKey(KeyCode::Escape);
  Frames(1);
}

std::vector<std::string> HeadlessHost::TappablePaths() const {
  std::vector<std::string> out;
  const HitTest screen(engine_);
  for (const Widget* w : screen.Tappable()) out.push_back(w->gameObject().Path());
  return out;
}

nlohmann::json HeadlessHost::State() const {
  nlohmann::json s;
  s["scene"] = engine_.activeSceneName();
  s["frame"] = engine_.time().frameCount;
  s["time"] = engine_.time().time;
  s["realtime"] = engine_.time().realtimeSinceStartup;
  s["timeScale"] = engine_.timeScale();
  s["loading"] = engine_.sceneLoadPending();
  nlohmann::json texts = nlohmann::json::object();
  // Entries are keyed by path, so of two visible texts with the same path only the later one
  // remains.
  for (Text* t : engine_.FindObjectsOfType<Text>())
    if (t->visible()) texts[t->gameObject().Path()] = t->text;
  s["texts"] = std::move(texts);
  s["buttons"] = TappablePaths();
  nlohmann::json toggles = nlohmann::json::object();
  for (Toggle* t : engine_.FindObjectsOfType<Toggle>())
    if (t->visible()) toggles[t->gameObject().Path()] = t->isOn();
  s["toggles"] = std::move(toggles);
  nlohmann::json sliders = nlohmann::json::object();
  for (Slider* sl : engine_.FindObjectsOfType<Slider>())
    if (sl->visible()) sliders[sl->gameObject().Path()] = sl->value();
  s["sliders"] = std::move(sliders);
  // Providers run last, in the order they were added, on the whole object; one that writes an
  // existing key replaces the value set above.
  for (const auto& p : providers_) p(s);
  return s;
}

const nlohmann::json& HeadlessHost::FrameState() {
  const long long frame = engine_.time().frameCount;
  // stateFrame_ starts empty, so the first call builds. The returned reference is to a member that
  // a later frame's call overwrites; copy it to compare two frames.
  if (stateFrame_ != frame) {
    frameState_ = State();
    stateFrame_ = frame;
  }
  return frameState_;
}

}  // namespace vg
