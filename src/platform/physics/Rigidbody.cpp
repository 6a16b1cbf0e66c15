// Rigidbody state calls: checked here, applied by the world when the body is in it.
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace vg {
namespace {
// One NaN or infinite component is enough to fail the whole vector.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Out of line, so that the check in front of every force stays a few instructions.
[[gnu::noinline, gnu::cold]] void WarnRefused(const Rigidbody& rb, const char* what, Vector3 v) {
  std::ostringstream s;
  s << "Physics: '" << rb.gameObject().Path() << "': refused " << what << " (" << v.x << ", " << v.y << ", " << v.z
    << ")";
  rb.engine().log().Warning(s.str());
}
}  // namespace

// Returns true when the caller must give up: each setter and force call tests this first, so a bad
// vector is logged and leaves both the fields here and the world untouched.
bool Rigidbody::Refuse(const char* what, Vector3 v) const {
  if (Finite(v)) return false;
  WarnRefused(*this, what, v);
  return true;
}

Vector3 Rigidbody::centerOfMass() const { return centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vector3 local) {
  if (Refuse("centerOfMass", local)) return;
  centerOfMass_ = local;
  explicitCenterOfMass_ = true;
  if (world_) world_->CenterOfMassChanged(slot_);
}

// Clears only the flag; centerOfMass_ keeps its last value here, and a body in a world leaves the
// rest to CenterOfMassChanged.
void Rigidbody::ResetCenterOfMass() {
  explicitCenterOfMass_ = false;
  if (world_) world_->CenterOfMassChanged(slot_);
}

// Rotation and position only, so the object's scale does not stretch the local offset.
Vector3 Rigidbody::worldCenterOfMass() const { return gameObject().position() + gameObject().rotation() * centerOfMass_; }

void Rigidbody::SetVelocity(Vector3 v) {
  if (Refuse("velocity", v)) return;
  // Stored even without a world, so GetPointVelocity already answers with it.
  velocity_ = v;
  if (world_) world_->SetVelocity(slot_, v);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (Refuse("angularVelocity", w)) return;
  angularVelocity_ = w;
  if (world_) world_->SetAngularVelocity(slot_, w);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  // Linear velocity plus spin crossed with the arm from the centre of mass: a spin of (0, 2, 0)
  // and an arm of (0, 0, 3) add (6, 0, 0).
  return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
}

bool Rigidbody::IsSleeping() const { return world_ && world_->IsSleeping(slot_); }

void Rigidbody::WakeUp() {
  if (world_) world_->WakeUp(slot_);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (Refuse("force", force)) return;
  // Without a world the force is dropped, not kept for later; false marks the empty point as
  // unused.
  if (world_) world_->ApplyForce(slot_, force, {}, false, mode);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
  // Turned before the check, so a refusal logs the world-space vector.
  AddForce(gameObject().rotation() * localForce, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
  if (Refuse("force", force) || Refuse("force position", worldPoint)) return;
  if (world_) world_->ApplyForce(slot_, force, worldPoint, true, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (Refuse("torque", torque)) return;
  if (world_) world_->ApplyTorque(slot_, torque, mode);
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
  AddTorque(gameObject().rotation() * localTorque, mode);
}

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
  // The three scalars travel as one vector to share the finite check; a warning prints them as
  // force, radius, upwardsModifier. Zero and negative values pass.
  if (Refuse("explosion centre", position) || Refuse("explosion", {force, radius, upwardsModifier})) return;
  if (world_) world_->Explode(slot_, force, position, radius, upwardsModifier, mode);
}

}  // namespace vg
