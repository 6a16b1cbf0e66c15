// Skid marks from a wheel of an AI opponent car: the wheel collider on its own object, the
// speed from the rigid body of the car it belongs to.
#pragma once

#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/ai/VelkSmartAICar.h"
#include "world/skidmarks/WheelSkidEmitter.h"

namespace vg {

class VelkWheelCollider : public WheelSkidEmitter {
 public:
  Ref<VelkSmartAICar> carController;  // the AI car the wheel belongs to; set before the emitter starts
  Ref<Rigidbody> carRigid;
  Ref<WheelCollider> wheelCollider;

  void Start() override;
  void FixedUpdate() override { StepWheel(wheelCollider.get(), carRigid.get()); }
};

}  // namespace vg
