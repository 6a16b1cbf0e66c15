// Drawing order and cover checks. One walk of the scene collects the blockers and the
// controls; a cover check then looks only at the blockers drawn after the widget.
#include "platform/ui/HitTest.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace vg {

bool HitTest::Usable(const Button& b) { return b.IsInteractable(); }
bool HitTest::Usable(const Toggle& t) { return t.interactable && t.visible(); }
bool HitTest::Usable(const Slider& s) { return s.interactable && s.visible(); }

HitTest::HitTest(const Engine& engine) {
  std::vector<GameObject*> roots = engine.roots();
  std::stable_sort(roots.begin(), roots.end(),
                   [](const GameObject* a, const GameObject* b) { return Canvas::SortingOrderOf(*a) < Canvas::SortingOrderOf(*b); });
  // Pre-order walk of the active objects only: inactive subtrees neither draw nor block.
  std::vector<const GameObject*> stack;
  std::size_t next = 0;
  for (const GameObject* root : roots) {
    stack.push_back(root);
    while (!stack.empty()) {
      const GameObject* o = stack.back();
      stack.pop_back();
      if (!o->activeInHierarchy()) continue;
      const std::size_t order = next++;
      order_.emplace(o, order);
      for (const Image* img : o->GetComponents<Image>())
        if (img->raycastTarget && img->visible()) blockers_.push_back({order, img->rect, o});
      for (Button* b : o->GetComponents<Button>())
        if (Usable(*b)) controls_.push_back({order, b, true});
      for (Toggle* t : o->GetComponents<Toggle>())
        if (Usable(*t)) controls_.push_back({order, t, true});
      for (Slider* s : o->GetComponents<Slider>())
        if (Usable(*s)) controls_.push_back({order, s, false});
      const auto& children = o->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
  }
  for (const Control& c : controls_)
    if (c.tappable && !CoveredBy(*c.widget)) tappable_.push_back(c.widget);
}

const GameObject* HitTest::CoveredBy(const Widget& widget) const {
  const auto found = order_.find(&widget.gameObject());
  if (found == order_.end()) return nullptr;  // not drawn: nothing is over it
  const float cx = widget.rect.x + widget.rect.width / 2, cy = widget.rect.y + widget.rect.height / 2;
  // Topmost first, down to the first blocker drawn after the widget.
  for (auto it = blockers_.rbegin(); it != blockers_.rend() && it->order > found->second; ++it)
    if (it->rect.Contains(cx, cy)) return it->object;
  return nullptr;
}

Widget* HitTest::ControlAt(float x, float y) const {
  // Topmost first: the last control or blocker in drawing order that contains the point.
  auto control = controls_.rbegin();
  while (control != controls_.rend() && !control->widget->rect.Contains(x, y)) ++control;
  auto blocker = blockers_.rbegin();
  while (blocker != blockers_.rend() && !blocker->rect.Contains(x, y)) ++blocker;
  if (control == controls_.rend()) return nullptr;
  // A control drawn on the same object as a blocker (a button's own raycast image) wins.
  if (blocker != blockers_.rend() && blocker->order > control->order) return nullptr;
  return control->widget;
}

}  // namespace vg
