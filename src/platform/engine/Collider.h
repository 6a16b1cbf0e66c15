// A physics shape on a scene object. The concrete shapes (box, sphere, capsule, mesh,
// wheel, character controller) live in platform/physics. A trigger reports enter, stay and
// exit; a solid collider reports collisions. A disabled collider, or one on an inactive
// object, is out of the world and sends nothing, not even an exit.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Rigidbody;
class ColliderBodyKey;  // made only by the physics module, which alone decides the body

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center;  // shape centre in the object's local space

  // The rigid body this collider moves with (on its object or a parent), null when static.
  // Known once the physics world has taken the collider in.
  Rigidbody* attachedRigidbody() const { return attachedRigidbody_; }
  void SetAttachedRigidbody(Rigidbody* rb, const ColliderBodyKey&) { attachedRigidbody_ = rb; }

 private:
  Rigidbody* attachedRigidbody_ = nullptr;
};

}  // namespace vg
