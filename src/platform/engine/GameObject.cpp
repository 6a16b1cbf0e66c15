// Scene object hierarchy, activation and transform.
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace vg {

// Keeps two derived states in step with the hierarchy: activation and world pose. Activation is
// pushed: SetActive and SetParent end in RefreshActive, which walks down and reports changes to
// the engine. The pose is pulled: setters store local values and mark the subtree dirty, and the
// next read of a world value recomputes the dirty levels from the top. A const read can therefore
// write the cached pose of this object and its ancestors.
GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}

GameObject::~GameObject() = default;

GameObject& GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return *o;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // A root counts as having an active parent. Under an inactive parent only the own flag changes,
  // and no hook runs.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    engine_->ObjectBecameActive(*this);
  else
    engine_->ObjectBecameInactive(*this);
  // A hook may have changed the flags again; children follow what holds now.
  const auto kids = children_;
  // Walks a copy, because a hook may change the child list; a child that was moved elsewhere
  // meanwhile is skipped.
  for (GameObject* c : kids)
    if (c->parent_ == this) c->RefreshActive(activeInHierarchy_);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Starts at the new parent itself, so making an object its own parent is refused too.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before the link changes, since these values are computed through the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  ++engine_->hierarchyRevision_;
  if (parent_) parent_->children_.push_back(this);
  MarkWorldDirty();
  if (worldPositionStays) {
    // Modules are not told on this branch, as the world pose stays what it was.
    SetWorldPose(worldPos, worldRot);
    // A world scale of 2 under a parent scale of 4 becomes a local 0.5; an axis the parent scales
    // to 0 gets 0 instead of a division by zero.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
    MarkWorldDirty();
  } else {
    Teleported();  // the world pose follows the new parent
  }
  // Comes last, so hooks run by an activation change see the new parent and pose.
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// An empty path gives this object itself. Among siblings of the same name the first live one is
// taken, and the search does not go back to try another if the rest of the path fails there.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (const GameObject* c : at->children_)
      if (c->IsAlive() && c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  std::string p = name;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

void GameObject::UpdateWorld() const {
  // The common cases first: a root, or a child whose parent is clean (a car's parts once the
  // first of them has brought the car up to date).
  if (!parent_ || !parent_->worldDirty_) {
    ComputeWorld();
    return;
  }
  // Only this object and its parent are dirty, so two computations do without the list.
  if (!parent_->parent_ || !parent_->parent_->worldDirty_) {
    parent_->ComputeWorld();
    ComputeWorld();
    return;
  }
  // Iterative, so that a deep hierarchy cannot exhaust the stack.
  thread_local std::vector<const GameObject*> chain;
  chain.clear();
  // Can stop at the first clean ancestor, because nothing above a clean object is dirty. The list
  // runs from child to parent, hence the reverse walk below.
  for (const GameObject* o = this; o && o->worldDirty_; o = o->parent_) chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ComputeWorld();
  chain.clear();
}

void GameObject::ComputeWorld() const {
  if (parent_) {
    const WorldPose& p = parent_->world_;  // clean: computed first
    // Scale applies first, then rotation, then offset: under an unrotated parent at x = 10 with
    // scale 2, a local x of 1 lands at 12.
    world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
    // Normalizing keeps rounding errors from building up level by level.
    world_.rotation = (p.rotation * localRotation_).normalized();
    world_.scale = Vector3::Scale(p.scale, localScale_);
  } else {
    world_ = {localPosition_, localRotation_, localScale_};
  }
  worldDirty_ = false;
}

void GameObject::MarkWorldDirty() {
  if (worldDirty_) return;  // its descendants are dirty already
  thread_local std::vector<GameObject*> stack;
  stack.assign(1, this);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->worldDirty_ = true;
    for (GameObject* c : o->children_)
      if (!c->worldDirty_) stack.push_back(c);
  }
}

Vector3 GameObject::TransformPoint(Vector3 local) const {
  const WorldPose& w = World();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 GameObject::InverseTransformPoint(Vector3 world) const {
  const WorldPose& w = World();
  const Vector3 s = w.scale;
  const Vector3 v = w.rotation.inverse() * (world - w.position);
  // Undoes TransformPoint in reverse order. An axis scaled to 0 has lost its coordinate, so 0 is
  // returned for it.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void GameObject::Teleported() { engine_->TransformTeleported(*this); }

void GameObject::SetLocalPosition(Vector3 local) {
  localPosition_ = local;
  MarkWorldDirty();
  Teleported();
}

void GameObject::SetLocalRotation(Quaternion local) {
  localRotation_ = local;
  MarkWorldDirty();
  Teleported();
}

void GameObject::SetLocalScale(Vector3 local) {
  localScale_ = local;
  MarkWorldDirty();
  Teleported();
}

void GameObject::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  MarkWorldDirty();
  Teleported();
}

void GameObject::SetRotation(Quaternion world) {
  // The world rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = parent_ ? (parent_->rotation().inverse() * world).normalized() : world;
  MarkWorldDirty();
  Teleported();
}

// Leaves telling the modules to the caller: SetPositionAndRotation does so, SetPoseFromModule does
// not.
void GameObject::SetWorldPose(Vector3 worldPosition, Quaternion worldRotation) {
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(worldPosition);
    localRotation_ = (parent_->rotation().inverse() * worldRotation).normalized();
  } else {
    localPosition_ = worldPosition;
    localRotation_ = worldRotation;
  }
  MarkWorldDirty();
}

void GameObject::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
  SetWorldPose(worldPosition, worldRotation);
  Teleported();
}

void GameObject::SetPoseFromModule(Vector3 worldPosition, Quaternion worldRotation) {
  SetWorldPose(worldPosition, worldRotation);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  heard_ |= component->hooks_;
  // Taken before the move empties the pointer; the component itself stays at the same address.
  Component& c = *component;
  components_.push_back(std::move(component));
  // Called last, once the owner, hook bits and list entry are all in place.
  engine_->ComponentAttached(c);
}

}  // namespace vg
