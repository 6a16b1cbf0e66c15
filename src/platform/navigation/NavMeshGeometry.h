// The walkable surfaces a scene hands to the navigation mesh builder: a triangle soup in
// world space, wound so that (v1 - v0) x (v2 - v0) points out of the solid it bounds, and
// the links that join surfaces with no ground between them (a jump over a gap).
#pragma once

#include <cstddef>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

// A one-way passage from `from` to `to`; each end joins the mesh within `radius` of it
// (horizontally) and about the agent's climb height above or below it.
struct NavMeshLink {
  Vector3 from;
  Vector3 to;
  float radius = 2;
};

class NavMeshGeometry {
 public:
  // The 12 triangles of a box (full extents `size`), each facing away from the centre.
  void AddBox(Vector3 center, Quaternion rotation, Vector3 size);
  // One triangle as given; the builder walks only on triangles whose normal points up.
  void AddTriangle(Vector3 a, Vector3 b, Vector3 c);
  void AddLink(NavMeshLink link) { links_.push_back(link); }

  const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
  const std::vector<int>& indices() const { return indices_; }      // three per triangle
  std::size_t triangleCount() const { return indices_.size() / 3; }
  bool empty() const { return indices_.empty(); }
  const std::vector<NavMeshLink>& links() const { return links_; }

 private:
  int AddVertex(Vector3 v);

  std::vector<float> vertices_;
  std::vector<int> indices_;
  std::vector<NavMeshLink> links_;
};

}  // namespace vg
