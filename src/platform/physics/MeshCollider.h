// A static triangle mesh (track pieces, terrain). It never moves with a dynamic body: on an
// object under a non-kinematic rigid body it is left out with a warning. Hits count from
// both sides of a triangle.
#pragma once

#include <memory>

#include "platform/engine/Collider.h"
#include "platform/physics/PhysicsMesh.h"

namespace vg {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<const PhysicsMesh> sharedMesh;
};

}  // namespace vg
