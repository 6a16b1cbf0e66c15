// Draw order of the widgets.
#include "app/window/WidgetOrder.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widget.h"

namespace vg {

namespace {
int SortingOrder(const GameObject& root) {
  const Canvas* c = root.GetComponent<Canvas>();
  return c ? c->sortingOrder : 0;
}
}  // namespace

void WidgetOrder::Rebuild(const Engine& engine) {
  entries_.clear();
  roots_ = engine.roots();
  std::stable_sort(roots_.begin(), roots_.end(),
                   [](const GameObject* a, const GameObject* b) { return SortingOrder(*a) < SortingOrder(*b); });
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
