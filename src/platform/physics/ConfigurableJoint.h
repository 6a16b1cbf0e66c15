// Ties this object's rigid body to `connectedBody` (or to the world when null) at `anchor`
// (local to this object). Each linear and angular axis is locked, limited or free; axes
// are this object's local x, y, z. A trailer: linear axes locked, angular y (yaw) free,
// x (pitch) and z (roll) limited. The two bodies do not collide with each other.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Rigidbody;

enum class ConfigurableJointMotion { Locked, Limited, Free };

class ConfigurableJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;
  Vector3 anchor;  // in this object's local space
  ConfigurableJointMotion xMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion yMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion zMotion = ConfigurableJointMotion::Locked;
  ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
  ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
  float linearLimit = 0;           // metres, for limited linear axes
  float angularXLimit = 30.0f;     // degrees either way, for a limited angular x
  float angularYLimit = 30.0f;
  float angularZLimit = 30.0f;
};

}  // namespace vg
