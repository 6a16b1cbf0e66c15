// A box shape: `size` is the full extent along the object's local axes, scaled by the object.
#pragma once

#include "platform/engine/Collider.h"

namespace vg {

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();
};

}  // namespace vg
