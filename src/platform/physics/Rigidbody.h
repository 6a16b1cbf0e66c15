// A body simulated by the physics module. Its object's colliders (and those of children
// without a body of their own) form its shape; the module writes the simulated pose back to
// the object after every step. Setting the object's pose by code teleports the body and
// keeps its velocity.
//
// Settings are plain fields, read by the module at the start of every step; the state
// (velocity, forces) goes through the calls below and takes effect at once. A NaN or
// infinite value is refused with a warning naming the object; mass <= 0 makes the body
// static, with a warning.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class PhysicsWorld;

// Freezes per axis, combinable with |.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

// Whether a fast body is swept along its step (Continuous, so it cannot pass through thin
// things) or only tested where it ends the step (Discrete). A body that rides on another
// moving body, like a crate on a truck, wants Discrete: a sweep against its carrier's pose
// at the start of the step would hold it back while the carrier moves on.
enum class CollisionDetectionMode { Discrete, Continuous };

// How AddForce and friends apply: Force (N, over the step) and Acceleration (m/s², over the
// step, mass ignored); Impulse (N·s, at once) and VelocityChange (m/s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  // Settings, read at the start of each step.
  float mass = 1.0f;
  float drag = 0.0f;         // linear: velocity scaled by max(0, 1 - drag·dt) per step
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;  // moved only by code; pushes dynamic bodies, is not pushed
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float maxAngularVelocity = 7.0f;  // rad/s
  // Read when the body enters the world.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Continuous;

  // Centre of mass in the object's local space. Until set, it is the volume-weighted centre
  // of the colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(Vector3 local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  // State.
  Vector3 velocity() const { return velocity_; }
  void SetVelocity(Vector3 v);
  Vector3 angularVelocity() const { return angularVelocity_; }  // rad/s, world axes
  void SetAngularVelocity(Vector3 w);
  Vector3 GetPointVelocity(Vector3 worldPoint) const;
  bool IsSleeping() const;
  void WakeUp();

  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
  // Pushes the body away from `position`: nothing beyond `radius` (0: any distance), linear
  // falloff with distance, applied at the collider point nearest the centre; the upwards
  // modifier lowers the centre for the direction only.
  void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

 private:
  friend class PhysicsWorld;
  bool Refuse(const char* what, Vector3 v) const;
  PhysicsWorld* world_ = nullptr;  // set while the body is in the world
  int slot_ = -1;
  Vector3 velocity_;
  Vector3 angularVelocity_;
  Vector3 centerOfMass_;
  bool explicitCenterOfMass_ = false;
};

}  // namespace vg
