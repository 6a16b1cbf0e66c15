// Draw order of the widgets.
#include "app/window/WidgetOrder.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widget.h"

namespace vg {

void WidgetOrder::Rebuild(const std::vector<GameObject*>& roots) {
  entries_.clear();
  roots_.assign(roots.begin(), roots.end());
  // A stable insertion sort: the roots are few and nearly in order, and std::stable_sort
  // would take a buffer from the heap every frame.
  for (std::size_t i = 1; i < roots_.size(); ++i) {
    GameObject* r = roots_[i];
    const int order = Canvas::SortingOrderOf(*r);
    std::size_t j = i;
    for (; j > 0 && Canvas::SortingOrderOf(*roots_[j - 1]) > order; --j) roots_[j] = roots_[j - 1];
    roots_[j] = r;
  }
  for (GameObject* root : roots_) Visit(*root);
}

void WidgetOrder::Visit(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components())
    if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w->IsAlive() && w->enabled()) {
      entries_.push_back({&o});
      break;
    }
  for (GameObject* child : o.children()) Visit(*child);
}

}  // namespace vg
