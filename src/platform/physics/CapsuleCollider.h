// A capsule shape: `height` is the full length including both caps, along `direction`
// (0 = local x, 1 = local y, 2 = local z).
#pragma once

#include "platform/engine/Collider.h"

namespace vg {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
};

}  // namespace vg
