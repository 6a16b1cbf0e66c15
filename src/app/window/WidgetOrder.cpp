// Draw order of the widgets.
#include "app/window/WidgetOrder.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Widget.h"

namespace vg {

void WidgetOrder::Rebuild(const Engine& engine) {
  entries_.clear();
  for (GameObject* root : engine.roots()) Visit(*root);
  std::stable_sort(entries_.begin(), entries_.end(),
                   [](const Entry& a, const Entry& b) { return a.sortingOrder < b.sortingOrder; });
}

void WidgetOrder::Visit(GameObject& o) {
  if (!o.activeInHierarchy()) return;
  bool any = false;
  int order = 0;
  for (const auto& c : o.components())
    if (auto* w = dynamic_cast<const Widget*>(c.get()); w && w->IsAlive() && w->enabled()) {
      order = any ? std::max(order, w->sortingOrder) : w->sortingOrder;
      any = true;
    }
  if (any) entries_.push_back({&o, order});
  for (GameObject* child : o.children()) Visit(*child);
}

}  // namespace vg
