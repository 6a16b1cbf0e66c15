// Component state changes, forwarded to the engine that dispatches the hooks.
#include "platform/engine/Component.h"

#include "platform/engine/ComponentPool.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

// Components hold their own flags and hand the rest on: memory to ComponentPool, and hooks,
// delayed calls and routines to the engine, which is reached through the owner and therefore needs
// owner_ to be set.
Component::~Component() = default;

void* Component::operator new(std::size_t size) { return ComponentPool::Allocate(size); }

// The virtual destructor makes `size` that of the object's actual class, even when it is deleted
// through a base pointer.
void Component::operator delete(void* block, std::size_t size) noexcept { ComponentPool::Free(block, size); }

Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool value) {
  if (enabled_ == value) return;
  // The flag changes before the engine is told, so that code run from there already sees the new
  // value.
  enabled_ = value;
  engine().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && IsAlive() && owner_->activeInHierarchy();
}

void Component::ScheduleInvoke(std::string_view name, std::function<void()> call, float seconds) {
  engine().ScheduleInvoke(*this, name, std::move(call), seconds);
}

RoutineId Component::StartCoroutine(Routine routine) {
  return engine().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { engine().StopRoutine(id); }

void Component::StopAllCoroutines() { engine().StopRoutinesOf(*this); }

}  // namespace vg
