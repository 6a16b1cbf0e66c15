// A sphere shape; the radius scales with the largest axis of the object's scale.
#pragma once

#include "platform/engine/Collider.h"

namespace vg {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

}  // namespace vg
