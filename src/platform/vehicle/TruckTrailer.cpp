// Trailer: brakes follow the truck's (a braked trailer's tyres hold it still as the truck's
// do); realigning puts it straight behind the hitch.
#include "platform/vehicle/TruckTrailer.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/CarController.h"

namespace vg {

// Measures the hitch, snaps the trailer back onto it and passes the truck's braking to the
// trailer's wheels. Both hitch points are taken to world space before they are compared. Without a
// truck the gap reads 0 and the wheels get no brake torque.
float TruckTrailer::HitchGap() const {
  const CarController* t = truck.get();
  if (!t) return 0;
  return Vector3::Distance(t->gameObject().TransformPoint(hitchOnTruck), gameObject().TransformPoint(hitchOnTrailer));
}

void TruckTrailer::Realign() {
  // The rotation has to come first: the position below subtracts the hitch offset as turned by the
  // trailer's current rotation.
  gameObject().SetLocalRotation(Quaternion::identity());
  if (const CarController* t = truck.get())
    gameObject().SetPosition(t->gameObject().TransformPoint(hitchOnTruck) -
                             gameObject().TransformDirection(hitchOnTrailer));
  if (Rigidbody* r = rigid.get()) {
    r->SetVelocity(Vector3::zero());
    r->SetAngularVelocity(Vector3::zero());
  }
  for (const Ref<WheelCollider>& w : wheels)
    if (WheelCollider* wc = w.get()) wc->StopSpin();
}

void TruckTrailer::FixedUpdate() {
  const CarController* t = truck.get();
  // Foot and hand brake add up: 2500 + 0 at a share of 0.6 gives 1500 on each trailer wheel.
  const float brake = t ? (t->lastOutput.brakeTorque + t->lastOutput.handbrakeTorque) * brakeShare : 0.0f;
  for (const Ref<WheelCollider>& w : wheels)
    if (WheelCollider* wc = w.get()) {
      wc->motorTorque = 0;
      wc->brakeTorque = brake;
    }
}

}  // namespace vg
