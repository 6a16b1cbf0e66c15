// A trailer behind a truck: a child object of the truck with its own rigid body, tied to the
// truck's body by a joint at the hitch (yaw free, pitch and roll limited). Its two wheels
// roll freely and brake with the truck.
#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace vg {

class CarController;
class ConfigurableJoint;
class Rigidbody;
class WheelCollider;

class TruckTrailer : public Component {
 public:
  Ref<CarController> truck;
  Ref<Rigidbody> rigid;
  Ref<ConfigurableJoint> joint;
  std::array<Ref<WheelCollider>, 2> wheels;
  Vector3 hitchOnTruck;   // the hitch in the truck's local space
  Vector3 hitchOnTrailer; // the same point in the trailer's local space
  float brakeShare = 0.6f;  // of the truck's brake torque, on each trailer wheel

  // How far apart the hitch's two halves are, metres: near 0 while the joint holds.
  float HitchGap() const;
  // Puts the trailer straight behind the truck on its hitch, at rest with its wheels stopped
  // (a respawn calls this after moving the truck).
  void Realign();

  void FixedUpdate() override;
};

}  // namespace vg
