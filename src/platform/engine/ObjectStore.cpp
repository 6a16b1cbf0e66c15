// Object creation, batched destruction and compaction.
#include "platform/engine/ObjectStore.h"

#include <algorithm>
#include <functional>

#include "platform/engine/Lifecycle.h"

namespace vg {

// Owns the scene objects in creation order and ends them in two stages, first marked dead, later
// freed. FlushDestroys drains the queues and hands the objects to DestroyTrees, which DestroyNow
// and DestroyRoots call directly; it runs the hooks of each tree through lifecycle_, then takes
// the roots out of their parents' child lists. Working buffers hold raw pointers to objects that
// may die while hooks run, so Compact, which frees them, must not run during a destruction.
// Look-ups scan objects_ and skip the dead.
ObjectStore::~ObjectStore() = default;

GameObject& ObjectStore::Create(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(engine_, std::move(name));
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(&ref);
    // A child created under an inactive parent starts inactive.
    ref.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return ref;
}

void ObjectStore::QueueDestroy(GameObject& object) {
  // The flag drops repeated requests. The queue holds weak references, so an object destroyed by
  // other means before the flush is skipped there.
  if (object.destroyQueued_ || !object.IsAlive()) return;
  object.destroyQueued_ = true;
  pendingDestroy_.emplace_back(object);
}

void ObjectStore::QueueDestroy(Component& component) {
  if (component.destroyQueued_ || !component.IsAlive()) return;
  component.destroyQueued_ = true;
  pendingComponentDestroy_.emplace_back(component);
}

void ObjectStore::DestroyNow(GameObject& object) {
  if (!object.IsAlive()) return;
  GameObject* one = &object;
  DestroyTrees(std::span<GameObject* const>(&one, 1));
}

void ObjectStore::DestroyTree(GameObject& root, std::vector<GameObject*>& tree, std::vector<GameObject*>& walk) {
  // Parents before children, in hierarchy order, as the hooks have always run.
  tree.clear();
  // Depth-first with an explicit stack. Children are pushed in reverse so that the first is popped
  // first: a root with children A and B, where A has a child C, gives root, A, C, B.
  walk.assign(1, &root);
  while (!walk.empty()) {
    GameObject* o = walk.back();
    walk.pop_back();
    tree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) walk.push_back(*it);
  }
  // The whole tree is disabled before its first Destroyed call. Components are reached by index
  // because a hook that adds one could reallocate the list under an iterator.
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) lifecycle_.Disable(*o->components_[i]);
  for (GameObject* o : tree)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.IsAlive()) lifecycle_.Destroyed(c);  // a hook may have destroyed it already
    }
  for (GameObject* o : tree) {
    // An object may be dead already, through a hook or because it preceded its ancestor in the
    // batch and still sits in the child list. Counting it again would inflate deadObjects_.
    if (!o->IsAlive()) continue;
    for (auto& c : o->components_) {
      if (c->IsAlive()) lifecycle_.Unlist(*c);
      c->MarkDestroyed();
    }
    o->MarkDestroyed();
    o->activeInHierarchy_ = false;
    ++deadObjects_;
  }
}

void ObjectStore::DestroyTrees(std::span<GameObject* const> batch) {
  // Hooks may destroy more objects at once, re-entering here: a re-entered call uses
  // buffers of its own, the outermost one the member buffers.
  std::vector<GameObject*> tree, walk;
  std::vector<std::pair<GameObject*, GameObject*>> detached;  // (parent, destroyed child)
  std::swap(tree, tree_);
  std::swap(walk, walk_);
  std::swap(detached, detached_);
  detached.clear();
  for (GameObject* root : batch) {
    if (!root->IsAlive()) continue;
    DestroyTree(*root, tree, walk);
    if (GameObject* p = root->parent_) {
      // The sweep by parent link further down recognises destroyed children by this cleared
      // pointer.
      root->parent_ = nullptr;
      detached.emplace_back(p, root);
    }
  }
  // Take the destroyed roots out of their parents' lists, one pass over each list. A lone
  // child is found by its pointer, and a large share of the list by its cleared parent
  // link; a few among many are looked up in the sorted batch, so that the siblings
  // themselves are never visited.
  std::vector<GameObject*> parents;
  std::swap(parents, parents_);
  parents.clear();
  // No hook runs from here on, so a nested call cannot disturb the counters kept in the parents.
  for (auto& [p, child] : detached)
    if (p->detachCount_++ == 0) {
      p->detachedChild_ = child;
      parents.push_back(p);
    }
  bool sorted = false;
  const auto byParentThenChild = [](const auto& a, const auto& b) {
    const std::less<GameObject*> less;
    return less(a.first, b.first) || (a.first == b.first && less(a.second, b.second));
  };
  for (GameObject* p : parents) {
    const std::size_t k = std::exchange(p->detachCount_, 0);
    // With 2 children detached, a list of up to 16 is swept by parent link (2 * 8 = 16); from 17
    // on the sorted look-up is used.
    if (k == 1) {
      std::erase(p->children_, p->detachedChild_);
    } else if (k * 8 >= p->children_.size()) {
      std::erase_if(p->children_, [p](const GameObject* c) { return c->parent_ != p; });
    } else {
      if (!sorted) std::sort(detached.begin(), detached.end(), byParentThenChild);
      sorted = true;
      // Only the parent is compared, so the second p is filler and the range covers all of p's
      // destroyed children.
      const auto [first, last] = std::equal_range(detached.begin(), detached.end(), std::pair{p, p},
                                                  [](const auto& a, const auto& b) { return std::less<GameObject*>{}(a.first, b.first); });
      std::erase_if(p->children_, [&, first = first, last = last](GameObject* c) {
        return std::binary_search(first, last, std::pair{p, c}, byParentThenChild);
      });
    }
  }
  std::swap(parents, parents_);
  std::swap(tree, tree_);
  std::swap(walk, walk_);
  std::swap(detached, detached_);
}

void ObjectStore::DestroyComponent(Component& c) {
  if (!c.IsAlive()) return;
  lifecycle_.Disable(c);
  lifecycle_.Destroyed(c);
  if (!c.IsAlive()) return;  // its own hooks destroyed it meanwhile
  lifecycle_.Unlist(c);
  c.MarkDestroyed();
  withDeadComponents_.emplace_back(c.owner_);
}

void ObjectStore::FlushDestroys() {
  while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
    // Swapping empties the queues first, so what hooks queue meanwhile does not disturb the batch
    // being walked; the outer loop takes it on its next round.
    std::swap(componentBatch_, pendingComponentDestroy_);
    std::swap(objectBatch_, pendingDestroy_);
    for (auto& ref : componentBatch_)
      if (ref) DestroyComponent(*ref);
    componentBatch_.clear();
    batch_.clear();
    for (auto& ref : objectBatch_)
      if (ref) batch_.push_back(ref.get());
    objectBatch_.clear();
    std::vector<GameObject*> batch;
    std::swap(batch, batch_);
    DestroyTrees(batch);
    batch.clear();
    std::swap(batch, batch_);
  }
}

void ObjectStore::DestroyRoots(bool includePersistent) {
  std::vector<GameObject*> batch;
  // Gathered before anything is destroyed, since a hook that creates objects could reallocate
  // objects_. The persistent flag counts on roots only: a flagged child goes with its unflagged
  // root.
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->parent_ && (includePersistent || !o->persistent_)) batch.push_back(o.get());
  DestroyTrees(batch);
}

void ObjectStore::Compact(bool force) {
  for (const auto& ref : withDeadComponents_)
    if (GameObject* o = ref.get()) std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
  withDeadComponents_.clear();
  lifecycle_.Compact(force);
  // With 100 objects and no force, 24 dead are kept (96 < 100) and 25 trigger the sweep.
  if (deadObjects_ == 0 || (!force && deadObjects_ * 4 < objects_.size())) return;
  std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
  deadObjects_ = 0;
}

std::vector<GameObject*> ObjectStore::roots() const {
  std::vector<GameObject*> out;
  CollectRoots(out);
  return out;
}

void ObjectStore::CollectRoots(std::vector<GameObject*>& out) const {
  out.clear();
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->parent_) out.push_back(o.get());
}

GameObject* ObjectStore::Find(std::string_view nameOrPath, bool activeOnly) const {
  const auto slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& o : objects_)
      if (o->IsAlive() && o->name == nameOrPath && (!activeOnly || o->activeInHierarchy())) return o.get();
    return nullptr;
  }
  std::string_view path = nameOrPath;
  if (path.front() == '/') path.remove_prefix(1);
  const auto cut = path.find('/');
  const std::string_view rootName = path.substr(0, cut);
  // "/Car/Wheel" looks for a root named Car and asks it for "Wheel". If that finds nothing, or an
  // inactive object under activeOnly, the next root named Car is tried.
  for (const auto& o : objects_) {
    if (!o->IsAlive() || o->parent() || o->name != rootName) continue;
    GameObject* found = cut == std::string_view::npos ? o.get() : o->Find(path.substr(cut + 1));
    if (found && (!activeOnly || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

GameObject* ObjectStore::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> ObjectStore::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->IsAlive() && o->activeInHierarchy() && o->tag == tag) out.push_back(o.get());
  return out;
}

}  // namespace vg
