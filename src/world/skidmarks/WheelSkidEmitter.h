// What both skid-mark emitters share: every physics step a wheel that slides (forward slip
// above 0.5 or sideways slip above startSlipValue, both strict) on a body moving faster
// than 1 m/s lays a section a little ahead of its contact; any other step ends its strip.
// Without a manager in the scene an emitter says so once and stays idle.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/WheelHit.h"
#include "world/skidmarks/VelkSkidmarks.h"

namespace vg {

class Rigidbody;
class SkidmarkRing;
class WheelCollider;

class WheelSkidEmitter : public Component {
 public:
  float startSlipValue = 0.25f;   // sideways slip above which a mark is laid
  Ref<VelkSkidmarks> skidmarks;   // found in the scene when the emitter starts
  int lastSkidmark = -1;          // previous section's mark number, -1 with no strip going
  float wheelSlipAmountSideways = 0;
  float wheelSlipAmountForward = 0;

  // One physics step of the wheel: its ground contact (all zeros in the air), the body's
  // velocity and the step's duration.
  void Step(SkidmarkRing& ring, const WheelHit& hit, Vector3 bodyVelocity, float stepSeconds);

 protected:
  // Finds the manager, or logs that there is none.
  void FindManager();
  void StepWheel(const WheelCollider* wheel, const Rigidbody* body);
};

}  // namespace vg
