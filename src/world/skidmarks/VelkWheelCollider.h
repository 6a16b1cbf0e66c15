// Skid marks from a wheel of an AI opponent car: the wheel collider on its own object, the
// speed from the rigid body of the car it belongs to.
#pragma once

#include "platform/engine/Component.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/skidmarks/WheelSkidEmitter.h"

namespace vg {

class VelkWheelCollider : public WheelSkidEmitter {
 public:
  // The AI car (its VelkSmartAICar) the wheel belongs to; set before the emitter starts.
  Ref<Component> carController;
  Ref<Rigidbody> carRigid;
  Ref<WheelCollider> wheelCollider;

  void Start() override;
  void FixedUpdate() override { StepWheel(wheelCollider.get(), carRigid.get()); }
};

}  // namespace vg
