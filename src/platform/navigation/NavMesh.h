// A navigation mesh on Recast/Detour: built once from the triangles a scene hands it, then
// asked for paths. Large areas are cut into tiles, so a long track builds in small pieces
// and never reaches Detour's per-tile vertex limit.
//
//     NavMeshGeometry g;
//     g.AddBox(deck.center, deck.rotation, deck.size);
//     NavMeshBuild built = NavMesh::Build(g, NavMeshSettings{});
//     if (!built.mesh) log.Error(built.error);
//     std::vector<Vector3> corners;
//     built.mesh->FindPath(from, to, corners);  // corners[0] is `from` on the mesh
//
// Queries are deterministic (same mesh and points, same corners) and allocate nothing once
// the caller's corner list (and a corridor's polygon and portal lists, kMaxPathPolygons
// each) have their capacity. They share one scratch query, so a mesh is used from one
// thread at a time, as the engine's main thread does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Vector3.h"
#include "platform/navigation/NavMeshGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace vg {

// Build parameters in metres and degrees; the defaults are Recast's usual ones, with the
// agent of the opponents' navigator (radius 1, height 1).
struct NavMeshSettings {
  float cellSize = 0.3f;      // horizontal voxel size
  float cellHeight = 0.2f;    // vertical voxel size
  float agentHeight = 1.0f;   // clearance needed under anything above
  float agentRadius = 1.0f;   // the mesh keeps this far from every edge
  float agentClimb = 0.9f;    // step height the agent walks over
  float maxSlope = 45.0f;     // steepest walkable surface
  float regionMinSize = 8;    // cells per side of the smallest island kept
  float regionMergeSize = 20;
  float edgeMaxLength = 12;
  float edgeMaxError = 1.3f;
  int vertsPerPoly = 6;
  float detailSampleDist = 6;  // in cells
  float detailSampleMaxError = 1;
  int tileCells = 256;         // cells per tile side
  // How far from a query point the mesh is searched for it (half extents).
  Vector3 searchExtents{2, 4, 2};
};

enum class PathStatus {
  None,      // no path: a point lies off the mesh, or the mesh is empty
  Partial,   // the goal cannot be reached: the path ends as near to it as the mesh allows
  Complete,
};

class NavMesh;

// A point moved onto a mesh: where it landed, on which polygon, and whether it lay over
// that polygon (inside its outline) rather than beside it.
struct NavPoint {
  Vector3 position;
  std::uint32_t polygon = 0;
  bool over = false;
};

// The edge shared by two polygons of a path, as the corner search crosses it.
struct NavPortal {
  Vector3 left, right;
};

// One agent's plan kept between its queries: the polygons of its last complete path and
// where its goal lay. A start still on those polygons and a goal still on the last one
// need no new search; only the corners are found again from the start, over edges
// looked up once per plan.
struct NavCorridor {
  std::uint64_t mesh = 0;  // the mesh it was planned on (NavMesh::id)
  std::vector<std::uint32_t> polygons;
  Vector3 goal;            // the goal as asked for
  std::uint32_t goalPolygon = 0;
  Vector3 goalOnMesh;
  bool goalOver = false;  // the goal lay over goalPolygon, not beside it
  std::size_t lastStart = 0;  // where the start was found last, to look there first
  // portals[i] lies between polygons i and i + 1; the first `portalsKnown` are filled in.
  std::vector<NavPortal> portals;
  std::size_t portalsKnown = 0;
  // goalOnMesh moved onto the last polygon's edge, as the corners end; for `clampedFrom`.
  bool clamped = false;
  Vector3 clampedFrom, goalClamped;
  bool more = false;  // the last query's path goes on past the corners it asked for
  void Clear() { polygons.clear(), mesh = 0, portalsKnown = 0, clamped = false; }
};

struct NavMeshBuild {
  std::shared_ptr<const NavMesh> mesh;  // null when the build failed
  std::string error;
};

class NavMesh {
 public:
  static constexpr int kMaxPathPolygons = 512;
  static constexpr int kMaxCorners = 64;

  // Fails (with the reason) on empty geometry, on geometry with no walkable surface (for
  // instance triangles wound inside out) and on a library failure.
  static NavMeshBuild Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // The corners of the shortest path from `from` to `to` (both moved onto the mesh), the
  // first being the start. A goal that cannot be reached gives the path to the nearest
  // point that can (Partial). `corners` is cleared first and gets the first kMaxCorners
  // corners of a longer path (an agent steers by the first few).
  PathStatus FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
  // The same for an agent that asks every step: searches again only when the start has
  // left the corridor's polygons or the goal lies on another polygon than before. Only the
  // first `maxCorners` corners are found (those of the whole path begin the same way);
  // `corridor.more` tells whether the path goes on past them.
  PathStatus FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, NavCorridor& corridor,
                      std::size_t maxCorners = kMaxCorners) const;
  // The same towards a goal this mesh's SamplePosition placed: it is not looked up again.
  PathStatus FindPath(Vector3 from, const NavPoint& to, std::vector<Vector3>& corners, NavCorridor& corridor,
                      std::size_t maxCorners = kMaxCorners) const;
  // The nearest point on the mesh within the search extents, or false.
  bool SamplePosition(Vector3 p, Vector3& onMesh) const;
  // `hint`: the polygon the point was found on before, looked at first (0: none).
  bool SamplePosition(Vector3 p, NavPoint& onMesh, std::uint32_t hint = 0) const;

  int polygonCount() const { return polygons_; }
  int tileCount() const { return tiles_; }
  const NavMeshSettings& settings() const { return settings_; }
  // Unique to this mesh within the process, even for one built where another was freed.
  std::uint64_t id() const { return id_; }

 private:
  struct Parts;
  NavMesh();
  // `over`: the point lies over the polygon found (inside its outline).
  bool Nearest(Vector3 p, std::uint32_t& ref, float (&onMesh)[3], bool& over) const;
  // Nearest's answer when it is the polygon `hint` and that can be told without a search.
  bool OnHint(Vector3 p, std::uint32_t hint, float (&onMesh)[3], bool& over) const;
  bool Start(Vector3 from, const NavCorridor& corridor, std::uint32_t& ref, float (&start)[3], bool& over) const;
  PathStatus Plan(const float (&start)[3], std::uint32_t startRef, bool startOver, Vector3 to, const NavPoint& goal,
                  std::vector<Vector3>& corners, NavCorridor& corridor, std::size_t maxCorners) const;
  PathStatus Search(std::uint32_t startRef, std::uint32_t endRef, const float (&start)[3], float (&end)[3], int& count,
                    bool& partial) const;
  PathStatus Corners(const float (&start)[3], const float (&end)[3], const std::uint32_t* path, int count,
                     bool partial, std::vector<Vector3>& corners, std::size_t maxCorners = kMaxCorners,
                     bool* more = nullptr) const;
  // Corners's answer along the corridor's polygons from `first` on, over its kept portals.
  PathStatus CorridorCorners(const float (&start)[3], bool startOver, NavCorridor& corridor, std::size_t first,
                             std::vector<Vector3>& corners, std::size_t maxCorners) const;
  bool Portal(NavCorridor& corridor, std::size_t i) const;
  std::unique_ptr<Parts> parts_;
  NavMeshSettings settings_;
  int polygons_ = 0;
  int tiles_ = 0;
  std::uint64_t id_;
};

}  // namespace vg
