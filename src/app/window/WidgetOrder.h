// The objects that carry visible widgets, in the order they are drawn: hierarchy pre-order
// (roots in creation order), then by sorting order, so later ones are drawn over earlier
// ones and take the taps first. Rebuilt each frame into the same storage.
#pragma once

#include <vector>

namespace vg {

class Engine;
class GameObject;

class WidgetOrder {
 public:
  struct Entry {
    GameObject* object;
    int sortingOrder;
  };

  void Rebuild(const Engine& engine);
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void Visit(GameObject& o);
  std::vector<Entry> entries_;
};

}  // namespace vg
