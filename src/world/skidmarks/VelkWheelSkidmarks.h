// Skid marks from a wheel of the player's (or any non-AI) vehicle: the wheel collider on its
// own object, the speed from the rigid body of `vehicle`.
#pragma once

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "world/skidmarks/WheelSkidEmitter.h"

namespace vg {

class VelkWheelSkidmarks : public WheelSkidEmitter {
 public:
  Ref<GameObject> vehicle;  // set in the scene
  Ref<Rigidbody> vehicleRigid;
  Ref<WheelCollider> wheel_col;

  void Start() override;
  void FixedUpdate() override { StepWheel(wheel_col.get(), vehicleRigid.get()); }
};

}  // namespace vg
