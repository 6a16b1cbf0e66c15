// Box corners to outward-facing triangles.
#include "platform/navigation/NavMeshGeometry.h"

#include <array>

namespace vg {

int NavMeshGeometry::AddVertex(Vector3 v) {
  const int index = static_cast<int>(vertices_.size() / 3);
  vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
  return index;
}

void NavMeshGeometry::AddTriangle(Vector3 a, Vector3 b, Vector3 c) {
  indices_.insert(indices_.end(), {AddVertex(a), AddVertex(b), AddVertex(c)});
}

void NavMeshGeometry::AddBox(Vector3 center, Quaternion rotation, Vector3 size) {
  const Vector3 h = size * 0.5f;
  std::array<Vector3, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
    corners[static_cast<std::size_t>(i)] = center + rotation * local;
  }
  // Each face as four corner indices; the winding is fixed below from the face's outward
  // direction, so no table has to get it right by hand (a wrong one empties the mesh).
  static constexpr std::array<std::array<int, 4>, 6> kFaces{{
      {0, 2, 6, 4}, {1, 3, 7, 5},  // -x, +x
      {0, 1, 5, 4}, {2, 3, 7, 6},  // -y, +y
      {0, 1, 3, 2}, {4, 5, 7, 6},  // -z, +z
  }};
  const int base = static_cast<int>(vertices_.size() / 3);
  for (const Vector3& c : corners) AddVertex(c);
  for (const auto& f : kFaces) {
    const Vector3 faceCenter =
        (corners[static_cast<std::size_t>(f[0])] + corners[static_cast<std::size_t>(f[2])]) * 0.5f;
    for (const auto& tri : {std::array<int, 3>{f[0], f[1], f[2]}, std::array<int, 3>{f[0], f[2], f[3]}}) {
      const Vector3 a = corners[static_cast<std::size_t>(tri[0])];
      const Vector3 b = corners[static_cast<std::size_t>(tri[1])];
      const Vector3 c = corners[static_cast<std::size_t>(tri[2])];
      const bool outward = Vector3::Dot(Vector3::Cross(b - a, c - a), faceCenter - center) > 0;
      indices_.insert(indices_.end(), {base + tri[0], base + (outward ? tri[1] : tri[2]), base + (outward ? tri[2] : tri[1])});
    }
  }
}

}  // namespace vg
