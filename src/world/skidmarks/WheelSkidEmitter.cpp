// The shared emitter step.
#include "world/skidmarks/WheelSkidEmitter.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/skidmarks/SkidmarkRing.h"

namespace vg {

// Turns a wheel's ground contact into linked skid-mark sections. FindManager has to run first,
// since StepWheel does nothing without a manager; StepWheel then collects contact, velocity and
// step time, and Step decides whether to lay a section, carrying the strip on through
// lastSkidmark.
void WheelSkidEmitter::FindManager() {
  skidmarks = engine().FindObjectOfType<VelkSkidmarks>();
  if (!skidmarks)
    engine().log().Warning(gameObject().Path() +
                           ": no skid-mark manager (VelkSkidmarks) found in the scene, so skid marks will not be "
                           "drawn; add the skid-mark manager object to the scene");
}

void WheelSkidEmitter::StepWheel(const WheelCollider* wheel, const Rigidbody* body) {
  VelkSkidmarks* manager = skidmarks.get();
  if (!manager) return;
  WheelHit hit;
  if (wheel) wheel->GetGroundHit(hit);
  Step(manager->ring(), hit, body ? body->velocity() : Vector3::zero(), engine().time().deltaTime);
}

void WheelSkidEmitter::Step(SkidmarkRing& ring, const WheelHit& hit, Vector3 bodyVelocity, float stepSeconds) {
  wheelSlipAmountSideways = std::abs(hit.sidewaysSlip);
  wheelSlipAmountForward = std::abs(hit.forwardSlip);
  if (wheelSlipAmountForward > 0.5f || wheelSlipAmountSideways > startSlipValue) {
    // Ahead of the contact, so the strip keeps up with the car between rebuilds.
    const Vector3 point = hit.point + bodyVelocity * 2.0f * stepSeconds;
    if (bodyVelocity.magnitude() > 1.0f) {
      // Forward slip 0.5 with sideways slip 0.4 gives 0.2 + 0.2 = 0.4; the ring caps sums above 1.
      // A refused section returns -1, so the next one opens a new strip.
      lastSkidmark = ring.AddSkidMark(point, hit.normal,
                                      wheelSlipAmountForward / 2.5f + wheelSlipAmountSideways * 0.5f, lastSkidmark);
      return;
    }
  }
  // Forgetting the last mark keeps the next slide from being joined to this one across the gap.
  lastSkidmark = -1;
}

}  // namespace vg
