// A physics shape. Triggers report enter, stay and exit; solid colliders report collisions.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vector3 center;
  Vector3 size = Vector3::one();  // box extents; the physics world reads these
};

}  // namespace vg
