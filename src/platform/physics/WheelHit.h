// A wheel's ground contact. All zeros (and a null collider) while the wheel is in the air.
#pragma once

#include "platform/engine/Vector3.h"

namespace vg {

class Collider;

struct WheelHit {
  Vector3 point;        // contact on the ground
  Vector3 normal;       // ground normal
  Vector3 forwardDir;   // rolling direction on the ground
  Vector3 sidewaysDir;  // sideways direction on the ground
  float force = 0;      // suspension force, N
  // Longitudinal slip: 0 rolling freely, positive when the wheel spins faster than the ground
  // passes (wheelspin, towards +1), negative when slower (braking; locked and sliding ≈ -1).
  float forwardSlip = 0;
  // Lateral slip angle in radians, positive when the contact slides to the wheel's right.
  float sidewaysSlip = 0;
  Collider* collider = nullptr;  // the ground's collider; valid until the next step
};

}  // namespace vg
