// A scene object: name, tag, layer, active flag, a place in the hierarchy, a transform
// (local pose relative to the parent) and the components it holds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  // Activation: the own flag, and the result with the parents'.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  // Hierarchy.
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  GameObject& root();
  // Re-parents the object; with worldPositionStays the world pose is kept.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // A descendant by relative path ("Panel/Button"), active or not.
  GameObject* Find(std::string_view path) const;
  // Full path from the root, names joined by '/'.
  std::string Path() const;
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Transform: the local pose relative to the parent, and the world pose derived from it.
  // The world pose is cached and recomputed only after this object or a parent moved, so
  // reading it costs one step per dirty level of the hierarchy. Every setter here counts
  // as code moving the object and tells the engine's modules (a teleport for physics).
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 local);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion local);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 local);
  Vector3 position() const { return World().position; }
  void SetPosition(Vector3 world);
  Quaternion rotation() const { return World().rotation; }
  void SetRotation(Quaternion world);
  void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
  // For the module that owns this object's pose (physics): sets the world pose without
  // telling any module.
  void SetPoseFromModule(Vector3 worldPosition, Quaternion worldRotation);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const { return World().scale; }
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    static_cast<Component&>(ref).hooks_ = HooksOf<T>();
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && t->IsAlive()) out.push_back(t);
    return out;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // This object first, then its descendants depth first; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const GameObject* c : children_)
      if (T* t = c->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Whether a component ever attached here overrides one of `hooks` (HookBits). A message
  // that none of them overrides would do nothing here, so physics need not send it.
  bool MayHear(std::uint8_t hooks) const { return (heard_ & hooks) != 0; }

 private:
  friend class Engine;
  friend class Lifecycle;
  friend class ObjectStore;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const GameObject* c : children_) c->CollectInChildren<T>(out, includeInactive);
  }
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
  };
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);
  const WorldPose& World() const {
    if (worldDirty_) UpdateWorld();
    return world_;
  }
  // Recomputes the dirty levels from the highest one down: one step per level.
  void UpdateWorld() const;
  void ComputeWorld() const;
  // Marks this object and its descendants; a dirty object's descendants are all dirty.
  void MarkWorldDirty();
  void SetWorldPose(Vector3 worldPosition, Quaternion worldRotation);
  void Teleported();

  Engine* engine_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;      // survives scene loads (set on roots)
  bool destroyQueued_ = false;
  mutable bool worldDirty_ = true;
  std::uint8_t heard_ = 0;  // the hooks of every component attached so far, or-ed
  std::uint32_t detachCount_ = 0;        // destroyed children to take off the list (during a batch)
  GameObject* detachedChild_ = nullptr;  // the first of them
  GameObject* parent_ = nullptr;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable WorldPose world_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vg
