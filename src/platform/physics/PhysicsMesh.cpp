// Box triangles for mesh colliders.
#include "platform/physics/PhysicsMesh.h"

namespace vg {

PhysicsMesh PhysicsMesh::Box(Vector3 size, Vector3 center) {
  PhysicsMesh m;
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back(center + Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // Two triangles per face, wound outwards.
  const std::uint32_t faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (const auto& f : faces)
    for (std::uint32_t i : {f[0], f[1], f[2], f[0], f[2], f[3]}) m.indices.push_back(i);
  return m;
}

}  // namespace vg
