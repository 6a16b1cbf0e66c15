// Marking lone polygons: each polygon against those whose bounds come near it, by height
// and then by a separating-axis test of the two outlines seen from above.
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

}  // namespace

void LonePolygons::Mark(const dtNavMesh& mesh, const dtNavMeshQuery& query, const dtQueryFilter& filter,
                        float climb) {
  winding_.assign(static_cast<std::size_t>(mesh.getMaxTiles()), {});
  // Two surfaces a point can be within a climb and a reach of at once lie this close.
  const float apart = 2 * (climb + kReach) + kHeightMargin;
  std::array<dtPolyRef, 256> near{};
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    std::vector<signed char>& marks = winding_[static_cast<std::size_t>(t)];
    marks.assign(static_cast<std::size_t>(tile->header->polyCount), 0);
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
      if (lone) marks[static_cast<std::size_t>(i)] = static_cast<signed char>(Winding(own));
    }
  }
}

float LonePolygons::Depth(const dtNavMesh& mesh, std::uint32_t ref, Vector3 p) const {
  unsigned int salt = 0, it = 0, ip = 0;
  mesh.decodePolyId(ref, salt, it, ip);
  if (it >= winding_.size() || ip >= winding_[it].size() || winding_[it][ip] == 0) return -1;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return -1;
  const double winding = winding_[it][ip];
  double depth = std::numeric_limits<double>::max();
  for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++) {
    const float* a = &tile->verts[static_cast<std::size_t>(poly->verts[j]) * 3];
    const float* b = &tile->verts[static_cast<std::size_t>(poly->verts[i]) * 3];
    const double ex = double{b[0]} - a[0], ez = double{b[2]} - a[2];
    const double cross = ex * (double{p.z} - a[2]) - ez * (double{p.x} - a[0]);
    depth = std::min(depth, winding * cross / std::sqrt(ex * ex + ez * ez));
  }
  return static_cast<float>(depth);
}

}  // namespace vg
