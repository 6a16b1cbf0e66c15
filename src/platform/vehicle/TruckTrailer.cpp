// Trailer: brakes follow the truck's; realigning puts it straight behind the hitch.
#include "platform/vehicle/TruckTrailer.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

namespace vg {

float TruckTrailer::HitchGap() const {
  const CarController* t = truck.get();
  if (!t) return 0;
  return Vector3::Distance(t->gameObject().TransformPoint(hitchOnTruck), gameObject().TransformPoint(hitchOnTrailer));
}

void TruckTrailer::Realign() {
  gameObject().SetLocalRotation(Quaternion::identity());
  if (const CarController* t = truck.get())
    gameObject().SetPosition(t->gameObject().TransformPoint(hitchOnTruck) -
                             gameObject().TransformDirection(hitchOnTrailer));
  if (Rigidbody* r = rigid.get()) {
    r->SetVelocity(Vector3::zero());
    r->SetAngularVelocity(Vector3::zero());
  }
}

void TruckTrailer::FixedUpdate() {
  const CarController* t = truck.get();
  const float brake = t ? (t->lastOutput.brakeTorque + t->lastOutput.handbrakeTorque) * brakeShare : 0.0f;
  int grounded = 0;
  for (const Ref<WheelCollider>& w : wheels)
    if (WheelCollider* wc = w.get()) {
      wc->motorTorque = 0;
      wc->brakeTorque = brake;
      grounded += wc->isGrounded() ? 1 : 0;
    }
  // Held with its truck once both stand still, as the truck holds itself.
  Rigidbody* r = rigid.get();
  if (!t || !r || r->isKinematic || grounded < 2) return;
  const bool pulling = std::fabs(t->lastOutput.motorTorque) > 0 || t->lastOutput.boostAcceleration > 0;
  if (!pulling && std::fabs(t->forwardSpeed) < 0.4f && r->velocity().magnitude() < 0.4f) {
    const Vector3 planar = Vector3::ProjectOnPlane(r->velocity(), gameObject().up());
    r->SetVelocity(r->velocity() - planar * 0.5f);
    r->SetAngularVelocity(r->angularVelocity() * 0.5f);
  }
}

}  // namespace vg
