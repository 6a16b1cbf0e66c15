// Lifecycle dispatch: Awake, OnEnable, Start, the per-frame hooks, OnDisable and OnDestroy
// in the order the game relies on, the modules' component and object notifications, and
// the physics callbacks. Each per-frame hook has its own list of the components that
// override it, in creation order; a removed component leaves a null slot, and a list is
// compacted once nulls pass a share of it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ModuleList.h"
#include "platform/engine/Ref.h"

namespace vg {

class Collider;
class GameObject;
class Scheduler;

enum class TriggerPhase { Enter, Stay, Exit };
// The hook bit of the component operation a trigger phase calls.
constexpr std::uint8_t HookOf(TriggerPhase phase) {
  return phase == TriggerPhase::Enter  ? HookBits::kTriggerEnter
         : phase == TriggerPhase::Stay ? HookBits::kTriggerStay
                                       : HookBits::kTriggerExit;
}
enum class Hook { FixedUpdate, Update, LateUpdate };

class Lifecycle {
 public:
  Lifecycle(ModuleList& modules, Scheduler& scheduler) : modules_(modules), scheduler_(scheduler) {}

  // While a build runs (scene load, prefab), Awake and OnEnable wait until it is done.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  void Attached(Component& c);
  void ObjectBecameActive(GameObject& object);
  void ObjectBecameInactive(GameObject& object);
  void EnabledChanged(Component& c);
  // OnDisable when OnEnable ran without a matching call.
  void Disable(Component& c);
  // OnDestroy (when it woke) and the modules' notice; its routines stop.
  void Destroyed(Component& c);
  // Takes the component off the per-frame lists.
  void Unlist(Component& c);

  void FlushStarts();
  void Run(Hook hook);
  void SendTrigger(TriggerPhase phase, GameObject& receiver, Collider& other);
  void SendCollisionEnter(GameObject& receiver, const Collision& collision);

  // Drops null slots when they pass a quarter of a list, or always when forced.
  void Compact(bool force);
  std::size_t liveCount() const { return live_; }

 private:
  static constexpr int kHooks = 3;
  void Awaken(Component& c);
  void Enable(Component& c);
  void NotifyAttached(Component& c);

  ModuleList& modules_;
  Scheduler& scheduler_;
  std::vector<Component*> lists_[kHooks];
  std::size_t dead_[kHooks] = {0, 0, 0};
  std::size_t live_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> deferredAwake_;
  int constructionDepth_ = 0;
};

}  // namespace vg
