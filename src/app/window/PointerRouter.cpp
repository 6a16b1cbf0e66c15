// Pointer presses to widget taps.
#include "app/window/PointerRouter.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace vg {
namespace {
// Turns a press, drag and release into widget actions. Down remembers the control hit, Move drags
// a slider under that press, and Up clicks a button or toggle only if the release lands on the
// same object. Sliders react at once, the others on release.
template <class T>
T* Live(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive() && t->enabled()) return t;
  return nullptr;
}
}  // namespace

GameObject* PointerRouter::ControlAt(const Engine& engine, float x, float y) {
  // Built per press, not per frame: a press is rare next to frames.
  const Widget* control = HitTest(engine).ControlAt(x, y);
  return control ? &control->gameObject() : nullptr;
}

// The track spans 48% to 96% of the rectangle's width: from x 0 and width 100, a pointer at 72
// gives the middle value, and positions beyond either end clamp.
float PointerRouter::SliderValueAt(const Slider& s, float x) {
  const float left = s.rect.x + s.rect.width * 0.48f, width = s.rect.width * 0.48f;
  const float f = width > 0 ? std::clamp((x - left) / width, 0.0f, 1.0f) : 0;
  return s.minValue + f * (s.maxValue - s.minValue);
}

void PointerRouter::Down(const Engine& engine, float x, float y) {
  GameObject* hit = ControlAt(engine, x, y);
  pressed_ = hit ? Ref<GameObject>(*hit) : Ref<GameObject>();
  if (!hit) return;
  if (Slider* s = Live<Slider>(*hit); s && s->interactable) s->SetValue(SliderValueAt(*s, x));
}

void PointerRouter::Move(float x, float) {
  if (!pressed_) return;
  if (Slider* s = Live<Slider>(*pressed_); s && s->interactable && s->visible()) s->SetValue(SliderValueAt(*s, x));
}

void PointerRouter::Up(const Engine& engine, float x, float y) {
  GameObject* down = pressed_.get();
  // Cleared before the click, so its handlers run with no press held.
  pressed_ = Ref<GameObject>();
  if (!down || ControlAt(engine, x, y) != down) return;
  if (Button* b = Live<Button>(*down)) {
    b->Click();
    return;
  }
  if (Toggle* t = Live<Toggle>(*down)) t->Click();
}

}  // namespace vg
