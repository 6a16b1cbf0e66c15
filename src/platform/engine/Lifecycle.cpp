// Hook dispatch and the modules' notifications.
#include "platform/engine/Lifecycle.h"

#include <utility>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scheduler.h"

namespace vg {

// Takes components through waking, enabling, starting, per-frame hooks, disabling and destruction,
// and tells the modules along the way. Attached lists a component under each per-frame hook it has
// a bit for, then wakes and enables it at once or leaves that to the outermost EndConstruction.
// Enable queues it for FlushStarts, and Run passes over whatever has not started, so a new
// component gets no per-frame hook before a flush. Flags on the component keep repeated calls from
// repeating a step.
void Lifecycle::Attached(Component& c) {
  ++live_;
  for (int h = 0; h < kHooks; ++h)
    if (c.hooks_ & (1u << h)) {
      c.hookSlots_[h] = static_cast<std::uint32_t>(lists_[h].size());
      lists_[h].push_back(&c);
    }
  if (constructionDepth_ > 0) {
    deferredAwake_.emplace_back(c);
    return;
  }
  NotifyAttached(c);
  if (c.owner_->activeInHierarchy()) {
    Awaken(c);
    Enable(c);
  }
}

void Lifecycle::NotifyAttached(Component& c) {
  if (c.attachNotified_ || !c.IsAlive()) return;
  c.attachNotified_ = true;
  modules_.Notify([&](EngineModule& m) { m.OnComponentAttached(c); });
}

void Lifecycle::Awaken(Component& c) {
  if (c.awoken_ || !c.IsAlive()) return;
  // Set before the call, so an Awake that leads back here does not run twice.
  c.awoken_ = true;
  c.Awake();
}

void Lifecycle::Enable(Component& c) {
  if (!c.IsAlive() || !c.awoken_ || !c.enabled_ || c.enabledNotified_ || !c.owner_->activeInHierarchy()) return;
  c.enabledNotified_ = true;
  c.OnEnable();
  // Disabling and enabling again before the flush queues the component twice; FlushStarts checks
  // started_, so Start still runs once.
  if (!c.started_) pendingStart_.emplace_back(c);
  // OnEnable may have disabled or destroyed the component, so its state is read again before the
  // modules hear of it.
  if (c.IsAlive() && c.enabledNotified_) modules_.Notify([&](EngineModule& m) { m.OnComponentEnabled(c); });
}

void Lifecycle::Disable(Component& c) {
  if (!c.enabledNotified_) return;
  c.enabledNotified_ = false;
  c.OnDisable();
  modules_.Notify([&](EngineModule& m) { m.OnComponentDisabled(c); });
}

void Lifecycle::Destroyed(Component& c) {
  scheduler_.StopAllOf(c);
  if (c.awoken_) c.OnDestroy();
  if (c.attachNotified_) modules_.Notify([&](EngineModule& m) { m.OnComponentDestroyed(c); });
}

void Lifecycle::EndConstruction() {
  // Builds nest: only the call that brings the depth to 0 releases the deferred components.
  if (--constructionDepth_ > 0) return;
  // Moved to a local because a hook below may begin another build and append to deferredAwake_
  // during the loop.
  auto deferred = std::move(deferredAwake_);
  deferredAwake_.clear();
  // A separate first pass, so the modules know the build's components before any of them runs
  // Awake.
  for (auto& ref : deferred)
    if (Component* c = ref.get()) NotifyAttached(*c);
  for (auto& ref : deferred) {
    Component* c = ref.get();
    if (!c || !c->owner_->activeInHierarchy()) continue;
    Awaken(*c);
    Enable(*c);
  }
}

void Lifecycle::ObjectBecameActive(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // During a build, components not yet awake are left to EndConstruction.
    if (!c.IsAlive() || (constructionDepth_ > 0 && !c.awoken_)) continue;
    Awaken(c);
    Enable(c);
  }
  if (object.activeInHierarchy_) modules_.Notify([&](EngineModule& m) { m.OnObjectActivated(object); });
}

void Lifecycle::ObjectBecameInactive(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    Disable(c);
    scheduler_.StopAllOf(c);
  }
  if (!object.activeInHierarchy_) modules_.Notify([&](EngineModule& m) { m.OnObjectDeactivated(object); });
}

void Lifecycle::EnabledChanged(Component& c) {
  if (c.enabled_)
    Enable(c);
  else
    Disable(c);
}

void Lifecycle::Unlist(Component& c) {
  for (int h = 0; h < kHooks; ++h) {
    auto& list = lists_[h];
    const std::size_t slot = c.hookSlots_[h];
    // The pointer check leaves lists that do not hold this component alone. Nulling the slot
    // instead of erasing it keeps the other components' slots and a running Run index valid.
    if (slot < list.size() && list[slot] == &c) {
      list[slot] = nullptr;
      ++dead_[h];
    }
  }
  --live_;
}

void Lifecycle::Compact(bool force) {
  for (int h = 0; h < kHooks; ++h) {
    auto& list = lists_[h];
    // With 100 slots, 24 nulls give 96 and the list is kept; 25 give 100 and it is compacted.
    if (dead_[h] == 0 || (!force && dead_[h] * 4 < list.size())) continue;
    std::erase(list, nullptr);
    // Erasing shifts later entries, and Unlist finds a component only through its recorded slot.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->hookSlots_[h] = static_cast<std::uint32_t>(i);
    dead_[h] = 0;
  }
}

void Lifecycle::FlushStarts() {
  // The size is read each time round, so components that a Start enables are started in this same
  // flush.
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i].get();
    // An entry disabled meanwhile is dropped here; Enable queues it again, as started_ is still
    // false.
    if (!c || c->started_ || !c->enabledNotified_) continue;
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void Lifecycle::Run(Hook hook) {
  // Index loop: a hook may add components, which grows the list.
  auto& list = lists_[static_cast<int>(hook)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (!c || !c->started_ || !c->enabledNotified_) continue;
    switch (hook) {
      case Hook::FixedUpdate: c->FixedUpdate(); break;
      case Hook::Update: c->Update(); break;
      case Hook::LateUpdate: c->LateUpdate(); break;
    }
  }
}

// Receivers must be awake but need not be enabled or started, so a disabled component still gets
// trigger calls.
void Lifecycle::SendTrigger(TriggerPhase phase, GameObject& receiver, Collider& other) {
  const std::uint8_t hook = HookOf(phase);
  if (!receiver.MayHear(hook) || !receiver.IsAlive() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    // A component that keeps the empty hook would do nothing: passed over.
    if (!(c.hooks_ & hook) || !c.IsAlive() || !c.awoken_) continue;
    switch (phase) {
      case TriggerPhase::Enter: c.OnTriggerEnter(other); break;
      case TriggerPhase::Stay: c.OnTriggerStay(other); break;
      case TriggerPhase::Exit: c.OnTriggerExit(other); break;
    }
    // A callback may deactivate the object, and its remaining components then hear nothing.
    if (!receiver.activeInHierarchy()) return;
  }
}

void Lifecycle::SendCollisionEnter(GameObject& receiver, const Collision& collision) {
  if (!receiver.MayHear(HookBits::kCollisionEnter) || !receiver.IsAlive() || !receiver.activeInHierarchy()) return;
  for (std::size_t i = 0; i < receiver.components_.size(); ++i) {
    Component& c = *receiver.components_[i];
    if (!(c.hooks_ & HookBits::kCollisionEnter) || !c.IsAlive() || !c.awoken_) continue;
    c.OnCollisionEnter(collision);
    if (!receiver.activeInHierarchy()) return;
  }
}

}  // namespace vg
