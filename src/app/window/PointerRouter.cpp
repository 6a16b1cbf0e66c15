// Pointer presses to widget taps.
#include "app/window/PointerRouter.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace vg {
namespace {
template <class T>
T* Live(const GameObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive() && t->enabled()) return t;
  return nullptr;
}

// True when the object takes a press at (x, y): a control, a raycast-target image, or any
// widget drawn above the canvas.
bool Takes(const GameObject& o, float x, float y) {
  for (const auto& c : o.components()) {
    auto* w = dynamic_cast<const Widget*>(c.get());
    if (!w || !w->IsAlive() || !w->enabled() || !w->rect.Contains(x, y)) continue;
    if (dynamic_cast<const Button*>(w) || dynamic_cast<const Toggle*>(w) || dynamic_cast<const Slider*>(w) ||
        w->sortingOrder > 0)
      return true;
    if (auto* img = dynamic_cast<const Image*>(w); img && img->raycastTarget) return true;
  }
  return false;
}
}  // namespace

GameObject* PointerRouter::TopmostAt(const WidgetOrder& order, float x, float y) {
  const auto& entries = order.entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (Takes(*it->object, x, y)) return it->object;
  return nullptr;
}

float PointerRouter::SliderValueAt(const Slider& s, float x) {
  const float left = s.rect.x + s.rect.width * 0.48f, width = s.rect.width * 0.48f;
  const float f = width > 0 ? std::clamp((x - left) / width, 0.0f, 1.0f) : 0;
  return s.minValue + f * (s.maxValue - s.minValue);
}

void PointerRouter::Down(const WidgetOrder& order, float x, float y) {
  GameObject* hit = TopmostAt(order, x, y);
  pressed_ = hit ? Ref<GameObject>(*hit) : Ref<GameObject>();
  if (!hit) return;
  if (Slider* s = Live<Slider>(*hit); s && s->interactable) s->SetValue(SliderValueAt(*s, x));
}

void PointerRouter::Move(float x, float) {
  if (!pressed_) return;
  if (Slider* s = Live<Slider>(*pressed_); s && s->interactable && s->visible()) s->SetValue(SliderValueAt(*s, x));
}

void PointerRouter::Up(const WidgetOrder& order, float x, float y) {
  GameObject* down = pressed_.get();
  pressed_ = Ref<GameObject>();
  if (!down || TopmostAt(order, x, y) != down) return;
  if (Button* b = Live<Button>(*down)) {
    b->Click();
    return;
  }
  if (Toggle* t = Live<Toggle>(*down)) t->Click();
}

}  // namespace vg
