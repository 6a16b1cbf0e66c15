// Triangles for a mesh collider, in the owning object's local space. Shared, because a
// track piece is usually placed many times.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Vector3.h"

namespace vg {

struct PhysicsMesh {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  // A box of the given full size centred on `center`, as 12 triangles (track pieces, tests).
  static PhysicsMesh Box(Vector3 size, Vector3 center = {});
};

}  // namespace vg
