// Headless host: virtual clock, taps and the state report.
#include "app/HeadlessHost.h"

#include <cmath>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace vg {

// Drives the engine frame by frame on a virtual clock and acts for a player on what is visible.
// Tap and Slide look a widget up through Matches, refuse with an error text when none or several
// fit, and otherwise act and run one frame so the effect shows in the next State. CoveredBy
// decides whether a button or toggle can be reached, both for Tap and for the list in
// TappablePaths. State gathers the built-in keys first and then hands the object to the registered
// providers.
HeadlessHost::HeadlessHost(Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {}

// The quit request is checked before each frame, so a long count stops early once the game asks to
// quit. A zero or negative count runs nothing.
void HeadlessHost::Frames(long count) {
  for (long i = 0; i < count && !engine_.quitRequested(); ++i) engine_.RunFrame(frameSeconds_);
}

// Rounds to the nearest whole frame: with 0.02 s frames, 0.1 s is 5 frames and 0.105 s (5.25) is
// also 5. Less than half a frame runs none.
void HeadlessHost::Wait(double seconds) {
  Frames(static_cast<long>(std::llround(seconds / frameSeconds_)));
}

namespace {
// The one widget of type T whose path equals name, else whose object name does.
template <class T>
std::vector<T*> Matches(Engine& engine, std::string_view name, bool (*usable)(const T&)) {
  // A path match beats name matches, so a full path still picks one widget when several objects
  // share its name. Unusable widgets are dropped first and cannot make a name ambiguous. The
  // result may hold none, one or several; the callers decide what that means.
  std::vector<T*> byPath, byName;
  for (T* w : engine.FindObjectsOfType<T>()) {
    if (!usable(*w)) continue;
    if (w->gameObject().Path() == name) byPath.push_back(w);
    else if (w->gameObject().name == name) byName.push_back(w);
  }
  return byPath.empty() ? byName : byPath;
}

std::string Ambiguous(std::string_view name, const std::vector<std::string>& paths) {
  std::string msg = "'";
  msg.append(name).append("' is ambiguous; use a path:");
  for (const auto& p : paths) msg.append(" ").append(p);
  return msg;
}
}  // namespace

namespace {
// Every object in drawing order: roots in creation order, each followed by its subtree.
void DrawOrder(const GameObject& o, std::vector<const GameObject*>& out) {
  out.push_back(&o);
  for (const GameObject* c : o.children()) DrawOrder(*c, out);
}
}  // namespace

const GameObject* HeadlessHost::CoveredBy(const Widget& widget) const {
  std::vector<const GameObject*> order;
  for (const GameObject* r : engine_.roots()) DrawOrder(*r, order);
  // Only the centre point is tested: x 10 and width 40 give 30. An image over just an edge of the
  // widget does not cover it.
  const float cx = widget.rect.x + widget.rect.width / 2, cy = widget.rect.y + widget.rect.height / 2;
  bool after = false;
  for (const GameObject* o : order) {
    // Objects up to and including the widget's own are drawn before or with it and cannot hide it,
    // so the search starts after this one.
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

std::string HeadlessHost::Tap(std::string_view name) {
  auto buttons = Matches<Button>(engine_, name, [](const Button& b) { return b.IsInteractable(); });
  auto toggles = Matches<Toggle>(engine_, name, [](const Toggle& t) { return t.interactable && t.visible(); });
  // Buttons and toggles count together, so a button and a toggle that both match are as ambiguous
  // as two buttons.
  const std::size_t total = buttons.size() + toggles.size();
  if (total == 0) return "no visible, interactable button '" + std::string(name) + "'";
  if (total == 1) {
    // With a total of one, exactly one of the two lists is non-empty, so taking front() of the
    // other kind is valid here.
    const Widget& w = buttons.empty() ? static_cast<const Widget&>(*toggles.front()) : *buttons.front();
    if (const GameObject* cover = CoveredBy(w))
      return "'" + std::string(name) + "' is covered by " + cover->Path();
  }
  if (total > 1) {
    std::vector<std::string> paths;
    for (auto* b : buttons) paths.push_back(b->gameObject().Path());
    for (auto* t : toggles) paths.push_back(t->gameObject().Path());
    return Ambiguous(name, paths);
  }
  if (!buttons.empty())
    buttons.front()->Click();
  else
    toggles.front()->Click();
  Frames(1);
  return {};
}

std::string HeadlessHost::Slide(std::string_view name, float value) {
  auto sliders = Matches<Slider>(engine_, name, [](const Slider& s) { return s.interactable && s.visible(); });
  if (sliders.empty()) return "no visible, interactable slider '" + std::string(name) + "'";
  if (sliders.size() > 1) {
    std::vector<std::string> paths;
    for (auto* s : sliders) paths.push_back(s->gameObject().Path());
    return Ambiguous(name, paths);
  }
  sliders.front()->SetValue(value);
  // The refusals above return before this, so a failed call does not advance the clock.
  Frames(1);
  return {};
}

void HeadlessHost::Back() {
  // The key goes in before the frame runs, so that this frame can see it.
  engine_.input().PressKey(KeyCode::Escape);
  Frames(1);
}

std::vector<std::string> HeadlessHost::TappablePaths() const {
  // All buttons come before all toggles. The runners number this list from 1 and turn a number
  // back into a path, so the order is what the player sees.
  std::vector<std::string> out;
  for (Button* b : engine_.FindObjectsOfType<Button>())
    if (b->IsInteractable() && !CoveredBy(*b)) out.push_back(b->gameObject().Path());
  for (Toggle* t : engine_.FindObjectsOfType<Toggle>())
    if (t->interactable && t->visible() && !CoveredBy(*t)) out.push_back(t->gameObject().Path());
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
  // Starts as an object so that a screen without visible texts reports {} and not null. Entries
  // are keyed by path; of two texts with the same path, the later one stays.
  nlohmann::json texts = nlohmann::json::object();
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
  // Providers run last, in the order they were added, and write into the same object, so one that
  // reuses a key above replaces its value.
  for (const auto& p : providers_) p(s);
  return s;
}

}  // namespace vg
