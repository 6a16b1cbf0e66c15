// Wheel state readers; the world fills them every step.
#include "platform/physics/WheelCollider.h"

#include "platform/engine/GameObject.h"

namespace vg {

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  const WheelHit* ground = groundHit();
  // Overwrites the caller's struct even while airborne or disabled, so no contact from an earlier
  // call lingers.
  hit = ground ? *ground : WheelHit{};
  return ground != nullptr;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
  if (hasPose_) {
    position = posePosition_;
    rotation = poseRotation_;
    return;
  }
  // No stored pose yet: the wheel hangs fully extended, 0.3 m below its centre by default, without
  // steer or spin.
  const GameObject& o = gameObject();
  position = o.TransformPoint(center) - o.up() * suspensionDistance;
  rotation = o.rotation();
}

void WheelCollider::StopSpin() {
  omega_ = 0;
  rpm_ = 0;
}

}  // namespace vg
