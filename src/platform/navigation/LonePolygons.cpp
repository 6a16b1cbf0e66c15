// Marking lone polygons: each polygon against those whose bounds come near it, by height
// and then by a separating-axis test of the two outlines seen from above. Rivals: every
// polygon whose bounds come within a margin of a polygon's, kept with its bounds.
#include "platform/navigation/LonePolygons.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vg {
namespace {

// Outlines that overlap by no more than this along some axis only touch (neighbours share an
// edge; across a tile seam its two copies differ by float rounding).
constexpr double kTouch = 1e-4;
// A point this far outside an outline (seen from above) is outside it for Detour's own
// float test too, with a share of its coordinates for their rounding; nearer, it may count
// as over the polygon.
double OutsideSlack(Vector3 p) { return 1e-3 + 4e-6 * (std::fabs(double{p.x}) + std::fabs(double{p.z})); }
// How much farther than the polygon asked about a rival must be, past float rounding.
constexpr double kRivalMargin = 0.01;

struct Outline {
  std::array<double, 2 * DT_VERTS_PER_POLYGON> xz{};
  int count = 0;
  float minY = std::numeric_limits<float>::max(), maxY = std::numeric_limits<float>::lowest();
  float minX = minY, maxX = maxY, minZ = minY, maxZ = maxY;
};

Outline OutlineOf(const dtMeshTile& tile, const dtPoly& poly) {
  Outline o;
  auto widen = [&o](const float* v) {
    o.minX = std::min(o.minX, v[0]), o.maxX = std::max(o.maxX, v[0]);
    o.minY = std::min(o.minY, v[1]), o.maxY = std::max(o.maxY, v[1]);
    o.minZ = std::min(o.minZ, v[2]), o.maxZ = std::max(o.maxZ, v[2]);
  };
  o.count = poly.vertCount;
  for (int i = 0; i < o.count; ++i) {
    const float* v = &tile.verts[static_cast<std::size_t>(poly.verts[i]) * 3];
    o.xz[static_cast<std::size_t>(2 * i)] = v[0];
    o.xz[static_cast<std::size_t>(2 * i + 1)] = v[2];
    widen(v);
  }
  if (poly.getType() == DT_POLYTYPE_GROUND && tile.detailMeshes) {  // the surface's own heights
    const dtPolyDetail& d = tile.detailMeshes[&poly - tile.polys];
    for (unsigned int j = 0; j < d.vertCount; ++j) widen(&tile.detailVerts[(d.vertBase + j) * 3]);
  }
  return o;
}

double Winding(const Outline& o) {
  double area = 0;
  for (int i = 0, j = o.count - 1; i < o.count; j = i++)
    area += o.xz[2 * j] * o.xz[2 * i + 1] - o.xz[2 * i] * o.xz[2 * j + 1];
  return area > 0 ? 1 : area < 0 ? -1 : 0;
}

// Whether the interiors of two convex outlines overlap (by more than a touch).
bool Overlap(const Outline& a, const Outline& b) {
  for (const Outline* edges : {&a, &b}) {
    for (int i = 0, j = edges->count - 1; i < edges->count; j = i++) {
      const double ex = edges->xz[2 * i] - edges->xz[2 * j], ez = edges->xz[2 * i + 1] - edges->xz[2 * j + 1];
      const double length = std::hypot(ex, ez);
      if (length == 0) continue;
      const double nx = -ez / length, nz = ex / length;
      auto span = [nx, nz](const Outline& o, double& lo, double& hi) {
        lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
        for (int k = 0; k < o.count; ++k) {
          const double d = o.xz[2 * k] * nx + o.xz[2 * k + 1] * nz;
          lo = std::min(lo, d), hi = std::max(hi, d);
        }
      };
      double aLo, aHi, bLo, bHi;
      span(a, aLo, aHi);
      span(b, bLo, bHi);
      // A sliver thinner than a touch separates nothing.
      const bool thick = aHi - aLo > kTouch && bHi - bLo > kTouch;
      if (thick && std::min(aHi, bHi) - std::max(aLo, bLo) <= kTouch) return false;
    }
  }
  return true;
}

// The distance from p to the outline seen from above, 0 or less when p lies inside it.
double OutlineDistance(const dtMeshTile& tile, const dtPoly& poly, Vector3 p) {
  double nearest = std::numeric_limits<double>::max();
  bool left = false, right = false;
  for (int i = 0, j = poly.vertCount - 1; i < poly.vertCount; j = i++) {
    const float* a = &tile.verts[static_cast<std::size_t>(poly.verts[j]) * 3];
    const float* b = &tile.verts[static_cast<std::size_t>(poly.verts[i]) * 3];
    const double ex = double{b[0]} - a[0], ez = double{b[2]} - a[2];
    const double px = double{p.x} - a[0], pz = double{p.z} - a[2];
    const double cross = ex * pz - ez * px;
    left = left || cross > 0, right = right || cross < 0;
    const double length2 = ex * ex + ez * ez;
    const double t = length2 > 0 ? std::clamp((px * ex + pz * ez) / length2, 0.0, 1.0) : 0.0;
    const double dx = px - t * ex, dz = pz - t * ez;
    nearest = std::min(nearest, dx * dx + dz * dz);
  }
  const double d = std::sqrt(nearest);
  return left && right ? d : -d;
}

// Distance of v outside [lo, hi].
double Outside(double v, double lo, double hi) { return std::max({0.0, lo - v, v - hi}); }

}  // namespace

void LonePolygons::Mark(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                        float climb, Vector3 extents) {
  MarkLone(mesh, query, filter, climb);
  MarkRivals(mesh, query, filter, climb, extents);
}

void LonePolygons::MarkLone(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                            float climb) {
  polygons_.assign(static_cast<std::size_t>(mesh.getMaxTiles()), {});
  edges_.clear();
  // Two surfaces a point can be within a climb and a reach of at once lie this close.
  const float apart = 2 * (climb + kReach) + kHeightMargin;
  std::array<dtPolyRef, 256> near{};
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    std::vector<Entry>& entries = polygons_[static_cast<std::size_t>(t)];
    entries.assign(static_cast<std::size_t>(tile->header->polyCount), {});
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const Outline own = OutlineOf(*tile, poly);
      const float centre[3] = {(own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2, (own.minZ + own.maxZ) / 2};
      const float half[3] = {(own.maxX - own.minX) / 2 + 0.01f, (own.maxY - own.minY) / 2 + apart,
                             (own.maxZ - own.minZ) / 2 + 0.01f};
      int count = 0;
      const dtStatus s = query.queryPolygons(centre, half, &filter, near.data(), &count, static_cast<int>(near.size()));
      if (dtStatusFailed(s) || dtStatusDetail(s, DT_BUFFER_TOO_SMALL) || count >= static_cast<int>(near.size()))
        continue;  // too crowded to tell
      bool lone = Winding(own) != 0;
      for (int k = 0; k < count && lone; ++k) {
        if (near[static_cast<std::size_t>(k)] == (base | static_cast<dtPolyRef>(i))) continue;
        const dtMeshTile* otherTile = nullptr;
        const dtPoly* other = nullptr;
        mesh.getTileAndPolyByRefUnsafe(near[static_cast<std::size_t>(k)], &otherTile, &other);
        if (other->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
          lone = false;  // a link's nearest point could be anywhere along it
          break;
        }
        const Outline o = OutlineOf(*otherTile, *other);
        if (o.maxY < own.minY - apart || o.minY > own.maxY + apart) continue;
        lone = !Overlap(own, o);
      }
      if (!lone) continue;
      // Each edge with its unit normal towards the inside.
      const double winding = Winding(own);
      Span& edges = entries[static_cast<std::size_t>(i)].edges;
      edges.first = static_cast<std::uint32_t>(edges_.size());
      for (int v = 0, u = own.count - 1; v < own.count; u = v++) {
        const double ax = own.xz[static_cast<std::size_t>(2 * u)], az = own.xz[static_cast<std::size_t>(2 * u + 1)];
        const double ex = own.xz[static_cast<std::size_t>(2 * v)] - ax, ez = own.xz[static_cast<std::size_t>(2 * v + 1)] - az;
        const double length = std::sqrt(ex * ex + ez * ez);
        edges_.push_back({ax, az, -winding * ez / length, winding * ex / length});
      }
      edges.count = own.count;
    }
  }
}

void LonePolygons::MarkRivals(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                              float climb, Vector3 extents) {
  climb_ = climb;
  // Wide enough for a point a search finds a polygon from (within its extents) to have a
  // rival within a few metres of it on the list.
  across_ = 2 * std::max(extents.x, extents.z) + 1;
  upDown_ = 2 * extents.y;
  rivals_.clear();
  std::array<dtPolyRef, 256> near{};
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    std::vector<Entry>& entries = polygons_[static_cast<std::size_t>(t)];
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const Outline own = OutlineOf(*tile, tile->polys[i]);
      const float centre[3] = {(own.minX + own.maxX) / 2, (own.minY + own.maxY) / 2, (own.minZ + own.maxZ) / 2};
      const float half[3] = {(own.maxX - own.minX) / 2 + across_, (own.maxY - own.minY) / 2 + upDown_,
                             (own.maxZ - own.minZ) / 2 + across_};
      int count = 0;
      const dtStatus s = query.queryPolygons(centre, half, &filter, near.data(), &count, static_cast<int>(near.size()));
      if (dtStatusFailed(s) || dtStatusDetail(s, DT_BUFFER_TOO_SMALL) || count >= static_cast<int>(near.size()))
        continue;
      Entry& entry = entries[static_cast<std::size_t>(i)];
      entry.minX = own.minX, entry.minY = own.minY, entry.minZ = own.minZ;
      entry.maxX = own.maxX, entry.maxY = own.maxY, entry.maxZ = own.maxZ;
      Span& span = entry.rivals;
      span.first = static_cast<std::uint32_t>(rivals_.size());
      for (int k = 0; k < count; ++k) {
        const dtPolyRef ref = near[static_cast<std::size_t>(k)];
        if (ref == (base | static_cast<dtPolyRef>(i))) continue;
        const dtMeshTile* otherTile = nullptr;
        const dtPoly* other = nullptr;
        mesh.getTileAndPolyByRefUnsafe(ref, &otherTile, &other);
        const Outline o = OutlineOf(*otherTile, *other);
        rivals_.push_back({o.minX, o.minY, o.minZ, o.maxX, o.maxY, o.maxZ, ref,
                           other->getType() == DT_POLYTYPE_OFFMESH_CONNECTION});
      }
      span.count = static_cast<std::int32_t>(rivals_.size() - span.first);
    }
  }
}

bool LonePolygons::Unrivalled(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p, Vector3 onRef, float own,
                              Vector3 extents) const {
  unsigned int salt = 0, it = 0, ip = 0;
  mesh.decodePolyId(ref, salt, it, ip);
  if (it >= polygons_.size() || ip >= polygons_[it].size() || polygons_[it][ip].rivals.count < 0) return false;
  const Entry& entry = polygons_[it][ip];
  const double need = double{own} + kRivalMargin, need2 = need * need;
  // The search reaches `ref`: its nearest point lies within the extents. Every polygon off
  // the list lies farther than the list's margins from ref's bounds, so this far from p.
  const auto within = [](float a, float b, float e) { return std::fabs(double{a} - b) + kRivalMargin <= e; };
  if (!(within(p.x, onRef.x, extents.x) && within(p.y, onRef.y, extents.y) && within(p.z, onRef.z, extents.z)))
    return false;
  const double offX = Outside(p.x, entry.minX, entry.maxX), offZ = Outside(p.z, entry.minZ, entry.maxZ);
  const double off = std::sqrt(offX * offX + offZ * offZ), offY = Outside(p.y, entry.minY, entry.maxY);
  if (!(need <= across_ - off && need <= upDown_ - offY - climb_)) return false;
  const Span span = entry.rivals;
  const double slack = OutsideSlack(p);
  // A rival's measure is at least what its bounds allow: the straight distance to them, or,
  // where the point may lie over it, the height past a climb; then the same for its outline.
  const auto overBound = [this](double up) {
    const double past = std::max(0.0, up - climb_);
    return past * past;
  };
  for (std::uint32_t k = span.first; k < span.first + static_cast<std::uint32_t>(span.count); ++k) {
    const Rival& r = rivals_[k];
    const double up = Outside(p.y, r.minY, r.maxY);
    const double dx = Outside(p.x, r.minX, r.maxX), dz = Outside(p.z, r.minZ, r.maxZ);
    const double boxed = dx * dx + dz * dz + up * up;
    if (r.link ? boxed >= need2 : (dx > slack || dz > slack ? boxed : overBound(up)) >= need2) continue;
    if (r.link) return false;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(r.ref, &tile, &poly);
    const double out = OutlineDistance(*tile, *poly, p);
    if ((out > slack ? out * out + up * up : overBound(up)) < need2) return false;
  }
  return true;
}

float LonePolygons::Depth(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p) const {
  unsigned int salt = 0, it = 0, ip = 0;
  mesh.decodePolyId(ref, salt, it, ip);
  if (it >= polygons_.size() || ip >= polygons_[it].size()) return -1;
  const Span span = polygons_[it][ip].edges;
  if (span.count <= 0) return -1;
  double depth = std::numeric_limits<double>::max();
  for (std::uint32_t k = span.first; k < span.first + static_cast<std::uint32_t>(span.count); ++k) {
    const Edge& e = edges_[k];
    depth = std::min(depth, (double{p.x} - e.ax) * e.nx + (double{p.z} - e.az) * e.nz);
  }
  return static_cast<float>(depth);
}

}  // namespace vg
