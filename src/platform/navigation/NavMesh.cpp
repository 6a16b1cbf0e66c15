// Tiled Recast build and Detour queries. The build follows Recast's own order (rasterise,
// filter, compact, erode, regions, contours, polygons, detail); each failure is named.
#include "platform/navigation/NavMesh.h"

#include "platform/navigation/LonePolygons.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <type_traits>
#include <cmath>
#include <cstring>

namespace vg {

static_assert(std::is_same_v<dtPolyRef, std::uint32_t>, "corridors hold Detour's 32-bit polygon references");

struct NavMesh::Parts {
  struct MeshFree {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
  };
  struct QueryFree {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
  };
  std::unique_ptr<dtNavMesh, MeshFree> mesh;
  std::unique_ptr<dtNavMeshQuery, QueryFree> query;
  dtQueryFilter filter;  // every polygon with a non-zero flag
  // Scratch for one query at a time.
  std::array<dtPolyRef, kMaxPathPolygons> path{};
  std::array<float, 3 * kMaxCorners> straight{};
  LonePolygons lone;
};

namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kMaxTileBits = 14;
// The narrow first search round a point near the surface (half its width), and what it
// leaves for rounding: of floats across, of polygon bounds (whole cells) up and down.
constexpr float kNarrowWidth = 0.2f;
constexpr float kWidthMargin = 0.01f;
constexpr float kHeightMargin = 0.25f;
// How deep inside a lone polygon a point must lie for the polygon it stood on before to be
// taken without a search (past what rounding could blur).
constexpr float kLoneDepth = 0.02f;

template <class T, void (*Free)(T*)>
struct RecastFree {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastFree<rcHeightfield, rcFreeHeightField>>;
using Compact = std::unique_ptr<rcCompactHeightfield, RecastFree<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using Contours = std::unique_ptr<rcContourSet, RecastFree<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastFree<rcPolyMesh, rcFreePolyMesh>>;
using PolyDetail = std::unique_ptr<rcPolyMeshDetail, RecastFree<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

bool SameBits(Vector3 a, Vector3 b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; }

// The height of a ground polygon's surface under p, as Detour's closestPointOnPoly finds it
// for a point over the polygon: at the first of its detail triangles that holds p, by
// Detour's own test. False when none does (p on the seam between two, or outside).
bool SurfaceHeight(const dtMeshTile& tile, const dtPoly& poly, const float (&p)[3], float& height) {
  if (poly.getType() != DT_POLYTYPE_GROUND || !tile.detailMeshes) return false;
  const dtPolyDetail& detail = tile.detailMeshes[&poly - tile.polys];
  for (unsigned int j = 0; j < detail.triCount; ++j) {
    const unsigned char* t = &tile.detailTris[(detail.triBase + j) * 4];
    const float* v[3];
    for (int k = 0; k < 3; ++k)
      v[k] = t[k] < poly.vertCount ? &tile.verts[static_cast<std::size_t>(poly.verts[t[k]]) * 3]
                                   : &tile.detailVerts[(detail.vertBase + (t[k] - poly.vertCount)) * 3];
    if (dtClosestHeightPointTriangle(p, v[0], v[1], v[2], height)) return true;
  }
  return false;
}

int Log2Ceil(unsigned v) {
  int bits = 0;
  while ((1u << bits) < v) ++bits;
  return bits;
}

// The Recast configuration shared by every tile, in cells.
rcConfig TileConfig(const NavMeshSettings& s) {
  rcConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.walkableSlopeAngle = s.maxSlope;
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxEdgeLen = static_cast<int>(s.edgeMaxLength / c.cs);
  c.maxSimplificationError = s.edgeMaxError;
  c.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  c.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  c.maxVertsPerPoly = s.vertsPerPoly;
  c.detailSampleDist = s.detailSampleDist < 0.9f ? 0 : c.cs * s.detailSampleDist;
  c.detailSampleMaxError = c.ch * s.detailSampleMaxError;
  c.tileSize = s.tileCells;
  c.borderSize = c.walkableRadius + 3;  // tiles overlap so their edges meet
  c.width = c.tileSize + 2 * c.borderSize;
  c.height = c.tileSize + 2 * c.borderSize;
  return c;
}

struct TileData {
  unsigned char* data = nullptr;  // owned by the caller until the mesh takes it
  int size = 0;
  int polygons = 0;
};

// One tile from the triangles that reach into it; polygons 0 means an empty tile.
bool BuildTile(rcContext& ctx, rcConfig cfg, const NavMeshGeometry& g, const std::vector<int>& tris, int tx, int tz,
               const NavMeshSettings& s, TileData& out, std::string& error) {
  auto fail = [&error](const char* why) {
    error = why;
    return false;
  };
  const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  cfg.bmin[0] += static_cast<float>(tx) * tileWidth - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[2] += static_cast<float>(tz) * tileWidth - static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmax[0] = cfg.bmin[0] + static_cast<float>(cfg.width) * cfg.cs;
  cfg.bmax[2] = cfg.bmin[2] + static_cast<float>(cfg.height) * cfg.cs;

  std::vector<int> local;
  local.reserve(tris.size() * 3);
  for (int t : tris)
    for (int k = 0; k < 3; ++k) local.push_back(g.indices()[static_cast<std::size_t>(t) * 3 + static_cast<std::size_t>(k)]);
  const int ntris = static_cast<int>(tris.size());
  const float* verts = g.vertices().data();
  const int nverts = static_cast<int>(g.vertices().size() / 3);
  std::vector<unsigned char> areas(tris.size(), 0);

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return fail("navigation: could not create a heightfield");
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, local.data(), ntris, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts, nverts, local.data(), areas.data(), ntris, *solid, cfg.walkableClimb))
    return fail("navigation: could not rasterise the triangles");
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  Compact chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return fail("navigation: could not compact the heightfield");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return fail("navigation: could not build the regions");
  Contours cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return fail("navigation: could not build the contours");
  if (cset->nconts == 0) return true;
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
    return fail("navigation: could not build the polygons");
  PolyDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return fail("navigation: could not build the detail mesh");
  if (pmesh->npolys == 0) return true;
  if (pmesh->nverts >= 0xffff) return fail("navigation: a tile has too many vertices");
  // Detour's default filter skips polygons whose flags are 0, even when finding the nearest.
  for (int i = 0; i < pmesh->npolys; ++i)
    pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // Every link goes to every tile: Detour keeps those that start inside it.
  std::vector<float> linkVerts;
  std::vector<float> linkRadii;
  for (const NavMeshLink& l : g.links()) {
    linkVerts.insert(linkVerts.end(), {l.from.x, l.from.y, l.from.z, l.to.x, l.to.y, l.to.z});
    linkRadii.push_back(l.radius);
  }
  const std::vector<unsigned short> linkFlags(g.links().size(), kWalkableFlag);
  const std::vector<unsigned char> linkAreas(g.links().size(), RC_WALKABLE_AREA);
  const std::vector<unsigned char> linkDirs(g.links().size(), 0);  // one way
  std::vector<unsigned int> linkIds(g.links().size());
  for (std::size_t i = 0; i < linkIds.size(); ++i) linkIds[i] = static_cast<unsigned int>(i);
  p.offMeshConVerts = linkVerts.data();
  p.offMeshConRad = linkRadii.data();
  p.offMeshConFlags = linkFlags.data();
  p.offMeshConAreas = linkAreas.data();
  p.offMeshConDir = linkDirs.data();
  p.offMeshConUserID = linkIds.data();
  p.offMeshConCount = static_cast<int>(g.links().size());
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  p.tileY = tz;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (!dtCreateNavMeshData(&p, &out.data, &out.size)) return fail("navigation: could not create the tile data");
  out.polygons = pmesh->npolys;
  return true;
}

}  // namespace

namespace {
std::atomic<std::uint64_t> gNextMeshId{1};
}  // namespace

NavMesh::NavMesh() : parts_(std::make_unique<Parts>()), id_(gNextMeshId.fetch_add(1, std::memory_order_relaxed)) {}
NavMesh::~NavMesh() = default;

NavMeshBuild NavMesh::Build(const NavMeshGeometry& g, const NavMeshSettings& s) {
  NavMeshBuild result;
  if (g.empty()) {
    result.error = "navigation: no triangles to build a mesh from";
    return result;
  }
  if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileCells < 16 || s.vertsPerPoly < 3 ||
      s.vertsPerPoly > DT_VERTS_PER_POLYGON) {
    result.error = "navigation: invalid build settings";
    return result;
  }
  rcContext ctx(false);
  rcConfig cfg = TileConfig(s);
  rcCalcBounds(g.vertices().data(), static_cast<int>(g.vertices().size() / 3), cfg.bmin, cfg.bmax);
  int gw = 0, gh = 0;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &gw, &gh);
  const int tilesX = (gw + cfg.tileSize - 1) / cfg.tileSize;
  const int tilesZ = (gh + cfg.tileSize - 1) / cfg.tileSize;
  const int tileBits = Log2Ceil(static_cast<unsigned>(tilesX * tilesZ));
  if (tileBits > kMaxTileBits) {
    result.error = "navigation: the area is too large for the tile size";
    return result;
  }
  const int polyBits = 22 - tileBits;  // with 32-bit references this leaves 10 bits of salt

  auto mesh = std::unique_ptr<NavMesh>(new NavMesh());
  mesh->settings_ = s;
  mesh->parts_->mesh.reset(dtAllocNavMesh());
  mesh->parts_->query.reset(dtAllocNavMeshQuery());
  dtNavMeshParams params{};
  rcVcopy(params.orig, cfg.bmin);
  params.tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
  params.tileHeight = params.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << polyBits;
  if (!mesh->parts_->mesh || !mesh->parts_->query || dtStatusFailed(mesh->parts_->mesh->init(&params))) {
    result.error = "navigation: could not create the mesh";
    return result;
  }

  // Each triangle goes to every tile its bounds (with the tile border) reach.
  const float tileWidth = params.tileWidth;
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  std::vector<std::vector<int>> buckets(static_cast<std::size_t>(tilesX * tilesZ));
  const std::vector<float>& v = g.vertices();
  const std::vector<int>& idx = g.indices();
  for (std::size_t t = 0; t < g.triangleCount(); ++t) {
    float minX = v[static_cast<std::size_t>(idx[t * 3]) * 3], maxX = minX;
    float minZ = v[static_cast<std::size_t>(idx[t * 3]) * 3 + 2], maxZ = minZ;
    for (std::size_t k = 1; k < 3; ++k) {
      const std::size_t i = static_cast<std::size_t>(idx[t * 3 + k]) * 3;
      minX = std::min(minX, v[i]), maxX = std::max(maxX, v[i]);
      minZ = std::min(minZ, v[i + 2]), maxZ = std::max(maxZ, v[i + 2]);
    }
    auto tile = [&](float w, float orig, int count) {
      return std::clamp(static_cast<int>(std::floor((w - orig) / tileWidth)), 0, count - 1);
    };
    const int x0 = tile(minX - border, cfg.bmin[0], tilesX), x1 = tile(maxX + border, cfg.bmin[0], tilesX);
    const int z0 = tile(minZ - border, cfg.bmin[2], tilesZ), z1 = tile(maxZ + border, cfg.bmin[2], tilesZ);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) buckets[static_cast<std::size_t>(z * tilesX + x)].push_back(static_cast<int>(t));
  }

  for (int z = 0; z < tilesZ; ++z) {
    for (int x = 0; x < tilesX; ++x) {
      const std::vector<int>& tris = buckets[static_cast<std::size_t>(z * tilesX + x)];
      if (tris.empty()) continue;
      TileData tile;
      if (!BuildTile(ctx, cfg, g, tris, x, z, s, tile, result.error)) return result;
      if (tile.polygons == 0) continue;
      if (dtStatusFailed(mesh->parts_->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(tile.data);
        result.error = "navigation: could not add a tile";
        return result;
      }
      mesh->polygons_ += tile.polygons;
      ++mesh->tiles_;
    }
  }
  if (mesh->polygons_ == 0) {
    result.error = "navigation: no walkable surface (are the triangles wound inside out?)";
    return result;
  }
  if (dtStatusFailed(mesh->parts_->query->init(mesh->parts_->mesh.get(), 2048))) {
    result.error = "navigation: could not create the query";
    return result;
  }
  mesh->parts_->lone.Mark(*mesh->parts_->mesh, *mesh->parts_->query, mesh->parts_->filter, s.agentClimb,
                          s.searchExtents);
  result.mesh = std::move(mesh);
  return result;
}

bool NavMesh::Nearest(Vector3 p, std::uint32_t& ref, float (&onMesh)[3], bool& over) const {
  const float centre[3] = {p.x, p.y, p.z};
  const float ext[3] = {settings_.searchExtents.x, settings_.searchExtents.y, settings_.searchExtents.z};
  dtNavMeshQuery& q = *parts_->query;
  dtPolyRef found = 0;
  // Detour ranks each polygon by how far the point lies from it: 0 over the polygon within a
  // climb of its surface, the height beyond a climb over it, else the straight distance. It
  // keeps the first of equals in one fixed order (tiles, then each tile's tree). Any polygon
  // as near as the one a narrow search found touches the narrow box when that distance is
  // within the box, and the narrow box lies inside the full one: then the narrow answer is
  // the full search's. A car rides a little above its surface, well within the box.
  const float climb = settings_.agentClimb;
  const float width = std::min({kNarrowWidth, ext[0], ext[2]});
  const float narrow[3] = {width, ext[1], width};
  over = false;
  if (dtStatusSucceed(q.findNearestPoly(centre, narrow, &parts_->filter, &found, onMesh, &over)) && found != 0) {
    const float dx = centre[0] - onMesh[0], dy = centre[1] - onMesh[1], dz = centre[2] - onMesh[2];
    const float reach = over ? std::max(0.0f, std::fabs(dy) - climb) : std::sqrt(dx * dx + dy * dy + dz * dz);
    if (reach + kWidthMargin <= width && climb + reach + kHeightMargin <= ext[1]) {
      ref = found;
      return true;
    }
  }
  found = 0;
  over = false;
  // Success with reference 0 means nothing lay within the extents.
  if (dtStatusFailed(q.findNearestPoly(centre, ext, &parts_->filter, &found, onMesh, &over)) || found == 0)
    return false;
  ref = found;
  return true;
}

bool NavMesh::OnHint(Vector3 p, std::uint32_t hint, float (&onMesh)[3], bool& over) const {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  const float centre[3] = {p.x, p.y, p.z};
  // Well inside a lone polygon the point lies over it, and the height of its surface there is
  // all that Detour's closestPointOnPoly finds; else that is asked.
  const float depth = parts_->lone.Depth(*parts_->mesh, hint, p);
  bool placed = false;
  if (depth >= kLoneDepth) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    parts_->mesh->getTileAndPolyByRefUnsafe(hint, &tile, &poly);
    float height;
    if (SurfaceHeight(*tile, *poly, centre, height)) {
      onMesh[0] = centre[0], onMesh[1] = height, onMesh[2] = centre[2];
      over = placed = true;
    }
  }
  if (!placed && dtStatusFailed(parts_->query->closestPointOnPoly(hint, centre, onMesh, &over))) return false;
  // Detour's measure of the point from `hint` (Nearest).
  const float climb = settings_.agentClimb;
  const float dx = centre[0] - onMesh[0], dy = centre[1] - onMesh[1], dz = centre[2] - onMesh[2];
  const float own = over ? std::max(0.0f, std::fabs(dy) - climb) : std::sqrt(dx * dx + dy * dy + dz * dz);
  // Well inside a polygon no other can rival there, and near its surface, the point has
  // that polygon for its nearest: no search could find another as near (LonePolygons.h).
  if (over && depth >= kLoneDepth && depth >= own + kLoneDepth && own <= LonePolygons::kReach &&
      climb + own + LonePolygons::kHeightMargin <= settings_.searchExtents.y)
    return true;
  // Else when every polygon that could be as near lies farther by its bounds or outline.
  return parts_->lone.Unrivalled(*parts_->mesh, hint, p, {onMesh[0], onMesh[1], onMesh[2]}, own,
                                 settings_.searchExtents);
}

bool NavMesh::Start(Vector3 from, const NavCorridor& corridor, std::uint32_t& ref, float (&start)[3],
                    bool& over) const {
  // Where the agent stood last step, or the next polygon along.
  if (corridor.mesh == id_ && !corridor.polygons.empty()) {
    const std::size_t at = std::min(corridor.lastStart, corridor.polygons.size() - 1);
    for (std::size_t k = at; k < std::min(at + 2, corridor.polygons.size()); ++k)
      if (OnHint(from, corridor.polygons[k], start, over)) {
        ref = corridor.polygons[k];
        return true;
      }
  }
  return Nearest(from, ref, start, over);
}

bool NavMesh::SamplePosition(Vector3 p, Vector3& onMesh) const {
  NavPoint point;
  if (!SamplePosition(p, point)) return false;
  onMesh = point.position;
  return true;
}

bool NavMesh::SamplePosition(Vector3 p, NavPoint& onMesh, std::uint32_t hint) const {
  float nearest[3];
  if (hint != 0 && OnHint(p, hint, nearest, onMesh.over)) {
    onMesh.polygon = hint;
  } else if (!Nearest(p, onMesh.polygon, nearest, onMesh.over)) {
    return false;
  }
  onMesh.position = {nearest[0], nearest[1], nearest[2]};
  return true;
}

PathStatus NavMesh::Corners(const float (&start)[3], const float (&end)[3], const std::uint32_t* path, int count,
                            bool partial, std::vector<Vector3>& corners, std::size_t maxCorners, bool* more) const {
  int straightCount = 0;
  const int most = static_cast<int>(std::clamp<std::size_t>(maxCorners, 1, kMaxCorners));
  // One corner more tells whether the path goes on.
  const int asked = more ? std::min(most + 1, kMaxCorners) : most;
  if (dtStatusFailed(parts_->query->findStraightPath(start, end, path, count, parts_->straight.data(), nullptr,
                                                     nullptr, &straightCount, asked)))
    return PathStatus::None;
  if (more) *more = straightCount > most;
  straightCount = std::min(straightCount, most);
  for (int i = 0; i < straightCount; ++i) {
    const float* c = &parts_->straight[static_cast<std::size_t>(i) * 3];
    corners.push_back({c[0], c[1], c[2]});
  }
  return partial ? PathStatus::Partial : PathStatus::Complete;
}

bool NavMesh::Portal(NavCorridor& corridor, std::size_t i) const {
  if (i < corridor.portalsKnown) return true;
  // Filled in order, so a restart of the corner search finds them all kept.
  if (corridor.portals.size() < corridor.polygons.size()) corridor.portals.resize(corridor.polygons.size());
  const dtNavMesh& nav = *parts_->mesh;
  for (std::size_t k = corridor.portalsKnown; k <= i; ++k) {
    const dtPolyRef from = corridor.polygons[k], to = corridor.polygons[k + 1];
    const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
    const dtPoly *fromPoly = nullptr, *toPoly = nullptr;
    if (dtStatusFailed(nav.getTileAndPolyByRef(from, &fromTile, &fromPoly)) ||
        dtStatusFailed(nav.getTileAndPolyByRef(to, &toTile, &toPoly)))
      return false;
    // The edge of `from` whose link leads to `to`, as Detour's own corner search takes it.
    auto linkTo = [](const dtMeshTile* tile, const dtPoly* poly, dtPolyRef ref) -> const dtLink* {
      for (unsigned int l = poly->firstLink; l != DT_NULL_LINK; l = tile->links[l].next)
        if (tile->links[l].ref == ref) return &tile->links[l];
      return nullptr;
    };
    const dtLink* link = linkTo(fromTile, fromPoly, to);
    if (!link) return false;
    NavPortal& portal = corridor.portals[k];
    auto vertex = [](const dtMeshTile* tile, const dtPoly* poly, int v) {
      const float* f = &tile->verts[static_cast<std::size_t>(poly->verts[v]) * 3];
      return Vector3{f[0], f[1], f[2]};
    };
    if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {  // a link ends at one point
      portal.left = portal.right = vertex(fromTile, fromPoly, link->edge);
    } else if (toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
      const dtLink* back = linkTo(toTile, toPoly, from);
      if (!back) return false;
      portal.left = portal.right = vertex(toTile, toPoly, back->edge);
    } else {
      const float* v0 = &fromTile->verts[static_cast<std::size_t>(fromPoly->verts[link->edge]) * 3];
      const float* v1 = &fromTile->verts[static_cast<std::size_t>(fromPoly->verts[(link->edge + 1) % fromPoly->vertCount]) * 3];
      float left[3], right[3];
      dtVcopy(left, v0);
      dtVcopy(right, v1);
      if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {  // a tile seam: only the part both share
        const float scale = 1.0f / 255.0f;
        dtVlerp(left, v0, v1, static_cast<float>(link->bmin) * scale);
        dtVlerp(right, v0, v1, static_cast<float>(link->bmax) * scale);
      }
      portal.left = {left[0], left[1], left[2]};
      portal.right = {right[0], right[1], right[2]};
    }
    corridor.portalsKnown = k + 1;
  }
  return true;
}

// Detour's funnel (its straight path without crossings), step for step and in the same
// float operations, so the corners are the same to the bit; only the portals and the goal's
// clamp come from the corridor instead of being looked up again each step. Of two tests
// joined by "or" (both pure) the one that most often decides comes first.
PathStatus NavMesh::CorridorCorners(const float (&start)[3], bool startOver, NavCorridor& corridor, std::size_t first,
                                    std::vector<Vector3>& corners, std::size_t maxCorners) const {
  dtNavMeshQuery& q = *parts_->query;
  const std::uint32_t* path = corridor.polygons.data() + first;
  const std::size_t pathSize = corridor.polygons.size() - first;
  const std::size_t most = std::clamp<std::size_t>(maxCorners, 1, kMaxCorners);
  // The start and goal are moved onto their polygons' edges. A point found over its polygon
  // passed the same inside test as the edge clamp makes, so the clamp would keep it as it is.
  float apex[3], end[3];
  if (startOver)
    dtVcopy(apex, start);
  else if (dtStatusFailed(q.closestPointOnPolyBoundary(path[0], start, apex)))
    return PathStatus::None;
  if (!corridor.clamped || !SameBits(corridor.clampedFrom, corridor.goalOnMesh)) {
    const float goal[3] = {corridor.goalOnMesh.x, corridor.goalOnMesh.y, corridor.goalOnMesh.z};
    if (corridor.goalOver && corridor.polygons.back() == corridor.goalPolygon)
      dtVcopy(end, goal);
    else if (dtStatusFailed(q.closestPointOnPolyBoundary(corridor.polygons.back(), goal, end)))
      return PathStatus::None;
    corridor.clamped = true;
    corridor.clampedFrom = corridor.goalOnMesh;
    corridor.goalClamped = {end[0], end[1], end[2]};
  }
  end[0] = corridor.goalClamped.x, end[1] = corridor.goalClamped.y, end[2] = corridor.goalClamped.z;

  // Appends unless equal to the last corner; false once the list is full or has ended. A
  // full list tells whether the path goes on past it: the goal comes last unless it equals
  // the corner before, and once every edge ahead is known no other end can come. Failing
  // that, the search runs on until it would append one more.
  corridor.more = false;
  bool full = false;
  auto append = [&](const float (&p)[3], bool isEnd) {
    if (!corners.empty()) {
      const Vector3& last = corners.back();
      const float l[3] = {last.x, last.y, last.z};
      if (dtVequal(l, p)) return true;
    }
    if (full) {
      corridor.more = true;
      return false;
    }
    corners.push_back({p[0], p[1], p[2]});
    if (isEnd) return false;
    if (corners.size() < most) return true;
    if (corridor.polygons.size() < 2 || Portal(corridor, corridor.polygons.size() - 2)) {
      corridor.more = !dtVequal(end, p);
      if (corridor.more) return false;
    }
    full = true;
    return true;
  };
  const PathStatus done = PathStatus::Complete;
  if (!append(apex, false)) return done;
  if (pathSize > 1) {
    float left[3], right[3], portalLeft[3], portalRight[3];
    dtVcopy(portalLeft, apex);
    dtVcopy(portalRight, apex);
    std::size_t apexIndex = 0, leftIndex = 0, rightIndex = 0;
    bool leftIsEnd = false, rightIsEnd = false;
    for (std::size_t i = 0; i < pathSize; ++i) {
      if (i + 1 < pathSize) {
        if (first + i >= corridor.portalsKnown && !Portal(corridor, first + i)) {
          // An edge that no longer links: end at the goal's nearest point on this polygon.
          const float goal[3] = {corridor.goalOnMesh.x, corridor.goalOnMesh.y, corridor.goalOnMesh.z};
          if (dtStatusFailed(q.closestPointOnPolyBoundary(path[i], goal, end))) return PathStatus::None;
          append(end, false);
          return done;
        }
        const NavPortal& portal = corridor.portals[first + i];
        left[0] = portal.left.x, left[1] = portal.left.y, left[2] = portal.left.z;
        right[0] = portal.right.x, right[1] = portal.right.y, right[2] = portal.right.z;
        if (i == 0) {  // starting right on the first edge: go on to the next
          float t;
          if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(0.001f)) continue;
        }
      } else {
        dtVcopy(left, end);
        dtVcopy(right, end);
      }
      const bool nextIsEnd = i + 1 >= pathSize;
      if (dtTriArea2D(apex, portalRight, right) <= 0.0f) {
        if (dtTriArea2D(apex, portalLeft, right) > 0.0f || dtVequal(apex, portalRight)) {
          dtVcopy(portalRight, right);
          rightIsEnd = nextIsEnd;
          rightIndex = i;
        } else {  // the right side crossed the left: the left corner is the next apex
          dtVcopy(apex, portalLeft);
          apexIndex = leftIndex;
          if (!append(apex, leftIsEnd)) return done;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
      if (dtTriArea2D(apex, portalLeft, left) >= 0.0f) {
        if (dtTriArea2D(apex, portalRight, left) < 0.0f || dtVequal(apex, portalLeft)) {
          dtVcopy(portalLeft, left);
          leftIsEnd = nextIsEnd;
          leftIndex = i;
        } else {
          dtVcopy(apex, portalRight);
          apexIndex = rightIndex;
          if (!append(apex, rightIsEnd)) return done;
          dtVcopy(portalLeft, apex);
          dtVcopy(portalRight, apex);
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  append(end, true);
  return done;
}

PathStatus NavMesh::Search(std::uint32_t startRef, std::uint32_t endRef, const float (&start)[3], float (&end)[3],
                           int& count, bool& partial) const {
  dtNavMeshQuery& q = *parts_->query;
  count = 0;
  const dtStatus found = q.findPath(startRef, endRef, start, end, &parts_->filter, parts_->path.data(), &count,
                                    kMaxPathPolygons);
  if (dtStatusFailed(found) || count == 0) return PathStatus::None;
  // A partial path ends on the polygon nearest the goal: aim at that polygon's nearest point.
  partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || dtStatusDetail(found, DT_OUT_OF_NODES) ||
            parts_->path[static_cast<std::size_t>(count - 1)] != endRef;
  if (partial) {
    float clamped[3];
    if (dtStatusFailed(q.closestPointOnPoly(parts_->path[static_cast<std::size_t>(count - 1)], end, clamped, nullptr)))
      return PathStatus::None;
    dtVcopy(end, clamped);
    return PathStatus::Partial;
  }
  return PathStatus::Complete;
}

PathStatus NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
  corners.clear();
  std::uint32_t startRef = 0, endRef = 0;
  float start[3], end[3];
  bool startOver = false, endOver = false;
  if (!Nearest(from, startRef, start, startOver) || !Nearest(to, endRef, end, endOver)) return PathStatus::None;
  int count = 0;
  bool partial = false;
  if (Search(startRef, endRef, start, end, count, partial) == PathStatus::None) return PathStatus::None;
  return Corners(start, end, parts_->path.data(), count, partial, corners);
}

PathStatus NavMesh::FindPath(Vector3 from, Vector3 to, std::vector<Vector3>& corners, NavCorridor& corridor,
                             std::size_t maxCorners) const {
  corners.clear();
  corridor.more = false;
  std::uint32_t startRef = 0;
  float start[3];
  bool startOver = false;
  if (!Start(from, corridor, startRef, start, startOver)) return PathStatus::None;  // the corridor waits for the agent's return
  NavPoint goal;
  if (corridor.mesh == id_ && !corridor.polygons.empty() && to == corridor.goal) {  // it lands where it did
    goal = {corridor.goalOnMesh, corridor.goalPolygon, corridor.goalOver};
  } else {
    float end[3];
    if (!Nearest(to, goal.polygon, end, goal.over)) return PathStatus::None;
    goal.position = {end[0], end[1], end[2]};
  }
  return Plan(start, startRef, startOver, to, goal, corners, corridor, maxCorners);
}

PathStatus NavMesh::FindPath(Vector3 from, const NavPoint& to, std::vector<Vector3>& corners, NavCorridor& corridor,
                             std::size_t maxCorners) const {
  corners.clear();
  corridor.more = false;
  std::uint32_t startRef = 0;
  float start[3];
  bool startOver = false;
  if (!Start(from, corridor, startRef, start, startOver)) return PathStatus::None;
  return Plan(start, startRef, startOver, to.position, to, corners, corridor, maxCorners);
}

PathStatus NavMesh::Plan(const float (&start)[3], std::uint32_t startRef, bool startOver, Vector3 to,
                         const NavPoint& goal, std::vector<Vector3>& corners, NavCorridor& corridor,
                         std::size_t maxCorners) const {
  const std::uint32_t endRef = goal.polygon;
  float end[3] = {goal.position.x, goal.position.y, goal.position.z};
  if (corridor.mesh == id_ && !corridor.polygons.empty() && endRef == corridor.goalPolygon) {
    const std::vector<std::uint32_t>& p = corridor.polygons;
    // Usually where it was last, or just beyond.
    auto at = std::find(p.begin() + static_cast<std::ptrdiff_t>(std::min(corridor.lastStart, p.size())), p.end(), startRef);
    if (at == p.end()) at = std::find(p.begin(), p.end(), startRef);
    if (at != p.end()) {
      corridor.lastStart = static_cast<std::size_t>(at - p.begin());
      corridor.goal = to;
      corridor.goalOnMesh = goal.position;
      corridor.goalOver = goal.over;
      return CorridorCorners(start, startOver, corridor, corridor.lastStart, corners, maxCorners);
    }
  }
  int count = 0;
  bool partial = false;
  const PathStatus status = Search(startRef, endRef, start, end, count, partial);
  // Only a complete path is kept: a partial one is searched again as the agent gets nearer.
  corridor.Clear();
  if (status == PathStatus::None) return status;
  if (partial) return Corners(start, end, parts_->path.data(), count, partial, corners, maxCorners, &corridor.more);
  corridor.mesh = id_;
  corridor.polygons.assign(parts_->path.begin(), parts_->path.begin() + count);
  corridor.goal = to;
  corridor.goalPolygon = endRef;
  corridor.goalOnMesh = goal.position;
  corridor.goalOver = goal.over;
  corridor.lastStart = 0;
  return CorridorCorners(start, startOver, corridor, 0, corners, maxCorners);
}

}  // namespace vg
