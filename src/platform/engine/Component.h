// A behaviour attached to a scene object. The engine calls the hooks below in the order
// the game relies on: Awake when created (deferred while its object has never been
// active), OnEnable on activation, Start once before its first frame, then FixedUpdate per
// physics step, Update per frame and LateUpdate after all updates; OnDisable on
// deactivation and OnDestroy on destruction.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Collision.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace vg {

class Engine;
class GameObject;
class Collider;

// The hooks a component class may override, as the bits HooksOf records.
namespace HookBits {
constexpr std::uint8_t kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4;  // the per-frame lists, in Hook order
constexpr std::uint8_t kTriggerEnter = 8, kTriggerStay = 16, kTriggerExit = 32, kCollisionEnter = 64;
constexpr std::uint8_t kAll = 127;
}  // namespace HookBits

// Identifies a running routine so that it can be stopped.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Component : public Object {
 public:
  ~Component() override;

  // Components live in the engine's component pool (see ComponentPool).
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  GameObject& gameObject() const { return *owner_; }
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool isActiveAndEnabled() const;

  // Runs `method` of this component after `seconds` of game time. Never cancelled; runs
  // even when the object has been deactivated meanwhile; dropped if the component is
  // destroyed. The name is the operation's name, used in logs.
  template <class C>
  void Invoke(std::string_view name, void (C::*method)(), float seconds) {
    C* self = static_cast<C*>(this);
    ScheduleInvoke(name, [self, method] { (self->*method)(); }, seconds);
  }
  void ScheduleInvoke(std::string_view name, std::function<void()> call, float seconds);

  // Starts a routine owned by this component: it runs at once up to its first wait and is
  // then stepped once per frame. The engine stops it when the object is deactivated.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Lifecycle;
  friend class ObjectStore;
  friend class Scheduler;

  GameObject* owner_ = nullptr;  // the owning object outlives its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable called without a matching OnDisable
  bool destroyQueued_ = false;
  bool attachNotified_ = false;  // modules were told of it
  // Which hooks the class overrides (HookBits), so that the frame loop only visits components
  // that do work in that pass and physics messages skip those that would ignore them.
  std::uint8_t hooks_ = HookBits::kAll;
  std::uint32_t hookSlots_[3] = {0, 0, 0};  // index in each per-hook list
  std::int32_t firstRoutine_ = -1;          // head of the scheduler's list of this component's routines
};

// True when T keeps the base class's empty hook; an override, or one the check cannot see
// (a private override), counts as work to do.
template <class T>
constexpr bool kKeepsFixedUpdate =
    requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; };
template <class T>
constexpr bool kKeepsUpdate = requires { requires std::is_same_v<decltype(&T::Update), void (Component::*)()>; };
template <class T>
constexpr bool kKeepsLateUpdate =
    requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; };
template <class T>
constexpr bool kKeepsTriggerEnter =
    requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>; };
template <class T>
constexpr bool kKeepsTriggerStay =
    requires { requires std::is_same_v<decltype(&T::OnTriggerStay), void (Component::*)(Collider&)>; };
template <class T>
constexpr bool kKeepsTriggerExit =
    requires { requires std::is_same_v<decltype(&T::OnTriggerExit), void (Component::*)(Collider&)>; };
template <class T>
constexpr bool kKeepsCollisionEnter =
    requires { requires std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(const Collision&)>; };
template <class T>
constexpr std::uint8_t HooksOf() {
  using namespace HookBits;
  return static_cast<std::uint8_t>(
      (kKeepsFixedUpdate<T> ? 0 : kFixedUpdate) | (kKeepsUpdate<T> ? 0 : kUpdate) |
      (kKeepsLateUpdate<T> ? 0 : kLateUpdate) | (kKeepsTriggerEnter<T> ? 0 : kTriggerEnter) |
      (kKeepsTriggerStay<T> ? 0 : kTriggerStay) | (kKeepsTriggerExit<T> ? 0 : kTriggerExit) |
      (kKeepsCollisionEnter<T> ? 0 : kCollisionEnter));
}

}  // namespace vg
