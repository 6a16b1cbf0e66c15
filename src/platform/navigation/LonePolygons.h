// Which polygons of a navigation mesh no other polygon can rival near their middle: no layer
// within reach above or below overlaps them, and no link starts or ends on them. For a point
// well inside such a polygon and near its surface, Detour's nearest-polygon search can only
// answer that polygon, so a caller that knows where the point was a step ago can skip the
// search (NavMesh does, for its agents).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Vector3.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vg {

class LonePolygons {
 public:
  // How far past a climb above or below its surface a point may be and still count.
  static constexpr float kReach = 0.5f;
  // What is left for the rounding of polygon bounds up and down.
  static constexpr float kHeightMargin = 0.25f;

  // Looks at every polygon once (with the mesh's own filter and climb).
  void Mark(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter, float climb);
  // How deep inside the outline of the lone polygon `ref` the point lies (seen from above);
  // negative when `ref` is not lone, not a polygon of this mesh, or the point lies outside.
  float Depth(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p) const;

 private:
  // Per tile, per polygon: 0 when not lone, else the outline's winding (+1 or -1).
  std::vector<std::vector<signed char>> winding_;
};

}  // namespace vg
