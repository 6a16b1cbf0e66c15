// The objects that carry visible widgets, in the order they are drawn: root canvases by
// sorting order (equal orders in creation order), each root followed by its subtree in
// pre-order, as the hit tests order them. Rebuilt each frame into the same storage.
#pragma once

#include <vector>

namespace vg {

class Engine;
class GameObject;

class WidgetOrder {
 public:
  struct Entry {
    GameObject* object;
  };

  // From the scene's roots (in creation order).
  void Rebuild(const std::vector<GameObject*>& roots);
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void Visit(GameObject& o);
  std::vector<GameObject*> roots_;
  std::vector<Entry> entries_;
};

}  // namespace vg
