// Objects and their destruction. The store owns every scene object. Destruction is
// deferred to the end of the frame and done in batches: a batch detaches its objects from
// their parents in one pass per parent. Destroyed objects keep their memory until the
// dead pass a share of the store (or a scene loads), so that destroying one object does
// not cost a sweep of the whole scene.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"

namespace vg {

class Engine;
class Lifecycle;

class ObjectStore {
 public:
  ObjectStore(Engine& engine, Lifecycle& lifecycle) : engine_(engine), lifecycle_(lifecycle) {}
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  GameObject& Create(std::string name, GameObject* parent);
  void QueueDestroy(GameObject& object);
  void QueueDestroy(Component& component);
  // Destroys an object and its descendants at once.
  void DestroyNow(GameObject& object);
  // Destroys what was queued, and what its OnDestroy hooks queue in turn.
  void FlushDestroys();
  // Scene load and shutdown: every root (but the persistent ones unless asked).
  void DestroyRoots(bool includePersistent);
  // Frees the dead once they pass a quarter of the store, or always when forced.
  void Compact(bool force);

  std::vector<GameObject*> roots() const;
  // The same into `out` (cleared first), reusing its storage: for per-frame walks.
  void CollectRoots(std::vector<GameObject*>& out) const;
  // The first live root, in creation order, for which `found` is true (null for none); for
  // look-ups in play, which allocate nothing. `found` must not create objects.
  template <class Found>
  GameObject* FirstRoot(Found&& found) const {
    for (const auto& o : objects_)
      if (o->IsAlive() && !o->parent_ && found(*o)) return o.get();
    return nullptr;
  }
  GameObject* Find(std::string_view nameOrPath, bool activeOnly) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;

 private:
  // Destroys the trees of `batch`, detaching each from its parent in one pass per parent.
  void DestroyTrees(std::span<GameObject* const> batch);
  void DestroyTree(GameObject& root, std::vector<GameObject*>& tree, std::vector<GameObject*>& walk);
  void DestroyComponent(Component& c);

  Engine& engine_;
  Lifecycle& lifecycle_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::size_t deadObjects_ = 0;
  std::vector<Ref<GameObject>> withDeadComponents_;  // live objects holding destroyed components
  std::vector<Ref<GameObject>> pendingDestroy_, objectBatch_;
  std::vector<Ref<Component>> pendingComponentDestroy_, componentBatch_;
  std::vector<GameObject*> batch_, tree_, walk_, parents_;  // reused buffers
  std::vector<std::pair<GameObject*, GameObject*>> detached_;
};

}  // namespace vg
