// Which polygons of a navigation mesh no other polygon can rival near their middle: no layer
// within reach above or below overlaps them, and no link starts or ends on them. For a point
// well inside such a polygon and near its surface, Detour's nearest-polygon search can only
// answer that polygon, so a caller that knows where the point was a step ago can skip the
// search (NavMesh does, for its agents). For every polygon it also keeps the rivals: the
// polygons near enough that they could be nearer than it to a point close to it, so that a
// point beside its polygon, or high over its edge, is placed without a search too.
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

  // Looks at every polygon once (with the mesh's own filter and climb, and the extents its
  // nearest-polygon searches use).
  void Mark(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter, float climb,
            Vector3 extents);
  // How deep inside the outline of the lone polygon `ref` the point lies (seen from above);
  // negative when `ref` is not lone, not a polygon of this mesh, or the point lies outside.
  float Depth(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p) const;
  // Whether Detour's nearest-polygon search within `extents` must answer `ref` for p, whose
  // nearest point on `ref` is `onRef`, `own` from it in the search's measure (the height
  // past a climb over it, else the straight distance): every rival is farther by a margin,
  // whatever its shape within its bounds. False when it cannot tell.
  bool Unrivalled(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p, Vector3 onRef, float own,
                  Vector3 extents) const;

 private:
  void MarkLone(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter, float climb);
  void MarkRivals(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter, float climb,
                  Vector3 extents);
  struct Rival {
    float minX, minY, minZ, maxX, maxY, maxZ;  // bounds, the surface's own heights included
    std::uint32_t ref;
    bool link;  // an off-mesh link: never "over", its nearest point lies along it
  };
  struct Edge {
    double ax, az;  // where it starts, seen from above
    double nx, nz;  // its unit normal, towards the inside
  };
  struct Span {
    std::uint32_t first = 0;
    std::int32_t count = -1;  // -1: none (rivals: too crowded to tell)
  };
  struct Entry {
    Span edges;   // in edges_, for a lone polygon only
    Span rivals;  // in rivals_
    float minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;  // its own bounds
  };
  std::vector<std::vector<Entry>> polygons_;  // per tile, per polygon
  std::vector<Edge> edges_;
  std::vector<Rival> rivals_;
  float climb_ = 0;
  float across_ = 0, upDown_ = 0;  // how far beyond a polygon's bounds its rivals are listed
};

}  // namespace vg
