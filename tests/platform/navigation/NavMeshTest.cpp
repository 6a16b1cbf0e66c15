// The navigation mesh from boxes: paths round an inner corner keep the agent's radius from
// the edges, an unreachable goal gives a partial path, links carry a path over a gap, and
// geometry with nothing to walk on (inside-out triangles, walls only) is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace vg {
namespace {

// Two 10 m wide decks, tops at y 5, meeting in an L: along +z from (0, 0) to (0, 60), then
// along +x to (60, 60).
NavMeshGeometry LShape() {
  NavMeshGeometry g;
  g.AddBox({0, 4.5f, 30}, Quaternion::identity(), {10, 1, 70});
  g.AddBox({30, 4.5f, 60}, Quaternion::identity(), {60, 1, 10});
  return g;
}

std::shared_ptr<const NavMesh> Build(const NavMeshGeometry& g) {
  NavMeshBuild b = NavMesh::Build(g, NavMeshSettings{});
  EXPECT_TRUE(b.mesh) << b.error;
  return b.mesh;
}

TEST(NavMeshTest, PathRoundAnInnerCornerKeepsTheRadiusFromTheEdges) {
  auto mesh = Build(LShape());
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->polygonCount(), 0);
  std::vector<Vector3> corners;
  ASSERT_EQ(mesh->FindPath({0, 6, 5}, {55, 6, 60}, corners), PathStatus::Complete);
  ASSERT_GE(corners.size(), 3u);
  EXPECT_NEAR(corners.front().x, 0, 0.01f);
  EXPECT_NEAR(corners.front().z, 5, 0.01f);
  EXPECT_NEAR(corners.back().x, 55, 0.01f);
  EXPECT_NEAR(corners.back().z, 60, 0.01f);
  for (const Vector3& c : corners) EXPECT_NEAR(c.y, 5, 0.25f);  // on the deck tops
  // The inner corner of the L is (5, 55): the path turns round it no closer than the
  // radius, less a cell of rounding.
  for (std::size_t i = 1; i + 1 < corners.size(); ++i)
    EXPECT_GE(std::hypot(corners[i].x - 5, corners[i].z - 55), 1.0f - 0.31f) << i;
}

TEST(NavMeshTest, AKeptCorridorGivesTheCornersOfAFreshPlan) {
  // A square ring of decks (two ways round, one much shorter) and an island off it.
  NavMeshGeometry g;
  g.AddBox({30, 4.5f, 0}, Quaternion::identity(), {70, 1, 10});
  g.AddBox({30, 4.5f, 60}, Quaternion::identity(), {70, 1, 10});
  g.AddBox({0, 4.5f, 30}, Quaternion::identity(), {10, 1, 70});
  g.AddBox({60, 4.5f, 30}, Quaternion::identity(), {10, 1, 70});
  g.AddBox({200, 4.5f, 200}, Quaternion::identity(), {20, 1, 20});
  auto ring = Build(g);
  auto l = Build(LShape());
  ASSERT_TRUE(ring && l);
  struct Query {
    const NavMesh* mesh;
    Vector3 from, to;
  };
  std::vector<Query> queries;
  for (float z = 10; z <= 55; z += 2.5f) queries.push_back({ring.get(), {0, 6, z}, {45, 6, 60}});  // up the corridor
  for (float x = 0; x <= 40; x += 5) queries.push_back({ring.get(), {x, 6, 60}, {45, 6, 61}});  // the goal nudged
  queries.push_back({ring.get(), {60, 6, 20}, {45, 6, 61}});   // thrown off the corridor
  queries.push_back({ring.get(), {60, 6, 25}, {5, 6, 5}});     // the goal on another polygon
  queries.push_back({ring.get(), {60, 6, 25}, {200, 6, 200}});  // out of reach: partial
  queries.push_back({ring.get(), {60, 6, 26}, {200, 6, 200}});
  queries.push_back({ring.get(), {60, 6, 26}, {500, 6, 500}});  // off the mesh
  queries.push_back({l.get(), {0, 6, 5}, {55, 6, 60}});         // another mesh
  queries.push_back({l.get(), {0, 6, 8}, {55, 6, 60}});
  NavCorridor corridor, steering;
  std::vector<Vector3> kept, fresh, first;
  for (std::size_t i = 0; i < queries.size(); ++i) {
    SCOPED_TRACE("query " + std::to_string(i));
    const Query& q = queries[i];
    EXPECT_EQ(q.mesh->FindPath(q.from, q.to, kept, corridor), q.mesh->FindPath(q.from, q.to, fresh));
    EXPECT_EQ(kept, fresh);
    // The first two corners, as an agent steers by, and whether the path goes on past them.
    q.mesh->FindPath(q.from, q.to, first, steering, 2);
    EXPECT_EQ(first, std::vector<Vector3>(fresh.begin(), fresh.begin() + std::min<std::ptrdiff_t>(2, std::ssize(fresh))));
    EXPECT_EQ(steering.more, fresh.size() > 2);
  }
}

TEST(NavMeshTest, CornersOverKeptEdgesAreTheCornersOfAFreshSearchAcrossSeamsAndLinks) {
  // Winding decks cut by small tiles, then a gap crossed by a link: edges of the corridor,
  // seams clipped to what both tiles share, and a link's single point.
  NavMeshGeometry g;
  for (int i = 0; i < 3; ++i) {
    const float o = 30.0f * static_cast<float>(i);
    g.AddBox({o, 4.5f, o + 15}, Quaternion::Euler(0, 4, 0), {10, 1, 40});
    g.AddBox({o + 15, 4.5f, o + 30}, Quaternion::identity(), {40, 1, 10});
  }
  g.AddBox({90, 4.5f, 130}, Quaternion::identity(), {10, 1, 40});  // beyond 20 m of air
  g.AddLink({{90, 5, 94}, {90, 5, 113}, 2});
  NavMeshSettings settings;
  settings.tileCells = 40;
  NavMeshBuild built = NavMesh::Build(g, settings);
  ASSERT_TRUE(built.mesh) << built.error;
  const NavMesh& mesh = *built.mesh;
  ASSERT_GT(mesh.tileCount(), 6);
  const Vector3 goal{90, 6, 140};
  std::vector<Vector3> route, fresh, once, kept, rebuilt, all;
  ASSERT_EQ(mesh.FindPath({0, 6, 0}, goal, route), PathStatus::Complete);
  ASSERT_GE(route.size(), 8u);
  for (const std::size_t most : {1u, 2u, 3u, 4u, static_cast<unsigned>(NavMesh::kMaxCorners)}) {
    NavCorridor corridor;
    // Along the route and a little to its side, the goal now and then nudged.
    for (std::size_t leg = 0; leg + 1 < route.size(); ++leg)
      for (float t = 0; t < 1; t += 0.125f) {
        const Vector3 at = route[leg] + (route[leg + 1] - route[leg]) * t + Vector3{0.3f, 1, -0.2f};
        const Vector3 to = goal + Vector3{0, 0, leg % 3 == 0 ? t : 0};
        SCOPED_TRACE(std::to_string(most) + " corners, leg " + std::to_string(leg) + " t " + std::to_string(t));
        // A new corridor searches as a plain query does and must find its first corners, and
        // whether more follow.
        const PathStatus status = mesh.FindPath(at, to, fresh);
        const bool more = fresh.size() > most;
        NavCorridor first;
        ASSERT_EQ(mesh.FindPath(at, to, once, first, most), status);
        fresh.resize(std::min(fresh.size(), most));
        ASSERT_EQ(once, fresh);
        ASSERT_EQ(first.more, more);
        // A kept one, its edges and goal looked up steps ago, as if looked up now.
        NavCorridor cold = corridor;
        cold.portalsKnown = 0;
        cold.clamped = false;
        NavCorridor whole = cold;
        mesh.FindPath(at, to, all, whole);
        ASSERT_EQ(mesh.FindPath(at, to, kept, corridor, most), mesh.FindPath(at, to, rebuilt, cold, most));
        ASSERT_EQ(kept, rebuilt);
        ASSERT_EQ(corridor.more, all.size() > most);
        ASSERT_EQ(cold.more, all.size() > most);
      }
  }
}

TEST(NavMeshTest, UnreachableGoalGivesAPartialPathToTheNearestPoint) {
  NavMeshGeometry g;
  g.AddBox({0, 4.5f, 0}, Quaternion::identity(), {10, 1, 20});
  g.AddBox({0, 4.5f, 40}, Quaternion::identity(), {10, 1, 20});  // 20 m of air between them
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  std::vector<Vector3> corners;
  ASSERT_EQ(mesh->FindPath({0, 6, -5}, {0, 6, 45}, corners), PathStatus::Partial);
  ASSERT_FALSE(corners.empty());
  EXPECT_GT(corners.back().z, 7.0f);  // as far as the first deck reaches
  EXPECT_LT(corners.back().z, 10.0f);

  // A link over the air joins them.
  g.AddLink({{0, 5, 7}, {0, 5, 33}, 2});
  auto linked = Build(g);
  ASSERT_TRUE(linked);
  ASSERT_EQ(linked->FindPath({0, 6, -5}, {0, 6, 45}, corners), PathStatus::Complete);
  EXPECT_NEAR(corners.back().z, 45, 0.01f);
}

TEST(NavMeshTest, PointsOffTheMeshFindNoPath) {
  auto mesh = Build(LShape());
  ASSERT_TRUE(mesh);
  std::vector<Vector3> corners{{1, 2, 3}};
  const struct {
    Vector3 from, to;
  } cases[] = {
      {{0, 6, 5}, {200, 6, 200}},  // goal far off
      {{200, 6, 200}, {0, 6, 5}},  // start far off
      {{0, 20, 5}, {55, 6, 60}},   // start high above the deck
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mesh->FindPath(c.from, c.to, corners), PathStatus::None);
    EXPECT_TRUE(corners.empty());
  }
  Vector3 onMesh;
  EXPECT_FALSE(mesh->SamplePosition({200, 6, 200}, onMesh));
  ASSERT_TRUE(mesh->SamplePosition({0, 6, 5}, onMesh));  // 1 m above the deck is found
  EXPECT_NEAR(onMesh.y, 5, 0.25f);
}

TEST(NavMeshTest, APointOnTheSurfaceIsFoundWhereTheFullSearchFindsIt) {
  // Small tiles, so seams run through the decks, and bridges over the lower deck, one so
  // low that a point between is within a little more than a climb of both: a point on or just above the
  // surface is looked up in a narrow box first, or not at all on a polygon it stood on
  // before. A mesh whose search reaches too little height for that narrow box always
  // searches its full extents; all must agree.
  NavMeshGeometry g;
  g.AddBox({0, 4.5f, 20}, Quaternion::Euler(0, 10, 0), {14, 1, 60});
  g.AddBox({0, 8, 20}, Quaternion::Euler(0, 80, 0), {12, 1, 40});  // top at 8.5, 2.5 m clear
  g.AddBox({0, 7.05f, 36}, Quaternion::Euler(0, 45, 0), {8, 0.5f, 30});  // 2.2 m above: both in reach
  NavMeshSettings narrowFirst;
  narrowFirst.tileCells = 32;
  NavMeshSettings fullOnly = narrowFirst;
  fullOnly.searchExtents.y = narrowFirst.agentClimb + 0.2f;
  NavMeshBuild a = NavMesh::Build(g, narrowFirst), b = NavMesh::Build(g, fullOnly);
  ASSERT_TRUE(a.mesh && b.mesh) << a.error << b.error;
  ASSERT_GT(a.mesh->tileCount(), 4);
  // Far off the surface the two searches may rightly differ (one reaches further up and
  // down); up to a little more than a climb above it (as a car rides) they may not.
  auto standsOn = [&](Vector3 p, Vector3 onMesh) {
    return onMesh.x == p.x && onMesh.z == p.z && std::fabs(p.y - onMesh.y) <= narrowFirst.agentClimb + 0.15f;
  };
  int onSurface = 0;
  for (float x = -20; x <= 20; x += 0.37f)
    for (float z = -12; z <= 52; z += 0.41f)
      for (float y : {5.05f, 5.5f, 5.85f, 6.1f, 6.3f, 6.5f, 7.5f, 8.55f, 9.0f, 9.35f, 9.5f}) {
        const Vector3 p{x, y, z};
        Vector3 pa, pb;
        const bool fa = a.mesh->SamplePosition(p, pa) && standsOn(p, pa);
        const bool fb = b.mesh->SamplePosition(p, pb) && standsOn(p, pb);
        ASSERT_EQ(fa, fb) << x << " " << y << " " << z;
        if (!fa) continue;
        ++onSurface;
        ASSERT_EQ(pa, pb) << x << " " << y << " " << z;
      }
  EXPECT_GT(onSurface, 1000);

  // Told the polygon a point stood on before (here: any polygon found just beside it, on any
  // layer), the search may skip itself only where that changes nothing.
  auto same = [](const NavPoint& u, const NavPoint& v) {
    return u.position == v.position && u.polygon == v.polygon && u.over == v.over;
  };
  std::vector<std::uint32_t> hints;
  for (float x = -20; x <= 20; x += 0.73f) {
    for (float z = -12; z <= 52; z += 0.83f) {
      std::vector<std::uint32_t> found;
      for (float y : {5.05f, 5.5f, 5.85f, 6.1f, 6.3f, 6.5f, 7.5f, 8.55f, 9.0f, 9.35f, 9.5f}) {
        const Vector3 p{x, y, z};
        NavPoint fresh;
        const bool any = a.mesh->SamplePosition(p, fresh);
        for (std::uint32_t hint : hints) {
          NavPoint told;
          ASSERT_EQ(a.mesh->SamplePosition(p, told, hint), any) << x << " " << y << " " << z << " " << hint;
          if (any) {
            ASSERT_TRUE(same(told, fresh)) << x << " " << y << " " << z << " " << hint;
          }
        }
        if (any && std::find(found.begin(), found.end(), fresh.polygon) == found.end()) found.push_back(fresh.polygon);
      }
      hints = found;
    }
  }
}

TEST(NavMeshTest, APointOverSlopesIsPlacedWhereTheFullSearchPlacesIt) {
  // Ramps pitched and rolled, a crest between two of them and a deck beside: told the
  // polygon it lies over, or the one found just before, a point is placed at the height, on
  // the polygon, that a search finds, to the bit, whether or not the search can be skipped.
  NavMeshGeometry g;
  g.AddBox({0, 4, 0}, Quaternion::Euler(-12, 0, 0), {12, 1, 40});
  g.AddBox({0, 8.1f, 38}, Quaternion::Euler(9, 0, 0), {12, 1, 40});
  g.AddBox({20, 5, 10}, Quaternion::Euler(0, 25, 7), {10, 1, 50});
  NavMeshSettings settings;
  settings.tileCells = 48;
  NavMeshBuild built = NavMesh::Build(g, settings);
  ASSERT_TRUE(built.mesh) << built.error;
  const NavMesh& mesh = *built.mesh;
  int placed = 0;
  std::uint32_t before = 0;
  for (float x = -8; x <= 30; x += 0.53f)
    for (float z = -22; z <= 60; z += 0.61f) {
      NavPoint ground;
      if (!mesh.SamplePosition({x, 20, z}, ground) && !mesh.SamplePosition({x, 8, z}, ground)) continue;
      for (const float above : {0.05f, 0.6f, 1.1f, 1.7f, 2.6f, 3.3f}) {
        const Vector3 p{x, ground.position.y + above, z};
        NavPoint fresh;
        if (!mesh.SamplePosition(p, fresh)) continue;
        ++placed;
        for (const std::uint32_t hint : {fresh.polygon, before}) {
          NavPoint told;
          ASSERT_TRUE(mesh.SamplePosition(p, told, hint)) << x << " " << p.y << " " << z;
          ASSERT_EQ(told.polygon, fresh.polygon) << x << " " << p.y << " " << z;
          ASSERT_EQ(told.over, fresh.over) << x << " " << p.y << " " << z;
          ASSERT_TRUE(std::memcmp(&told.position, &fresh.position, sizeof(Vector3)) == 0) << x << " " << p.y << " " << z;
        }
        before = fresh.polygon;
      }
    }
  EXPECT_GT(placed, 5000);
}

TEST(NavMeshTest, GeometryWithNothingToWalkOnIsRefused) {
  NavMeshGeometry insideOut;  // a floor whose triangles face down
  insideOut.AddTriangle({-10, 0, -10}, {10, 0, -10}, {10, 0, 10});
  insideOut.AddTriangle({-10, 0, -10}, {10, 0, 10}, {-10, 0, 10});
  NavMeshGeometry narrow;  // a deck narrower than the agent's clearance on both sides
  narrow.AddBox({0, 0, 0}, Quaternion::identity(), {2, 1, 50});
  const NavMeshGeometry nothing;
  for (const NavMeshGeometry& g : {insideOut, narrow, nothing}) {
    NavMeshBuild b = NavMesh::Build(g, NavMeshSettings{});
    EXPECT_FALSE(b.mesh);
    EXPECT_FALSE(b.error.empty());
  }
}

TEST(NavMeshTest, RotatedBoxesFaceOutwardsAndLongAreasBuildInTiles) {
  // A 600 m deck turned 30 degrees: well past one tile, and every face wound outwards.
  NavMeshGeometry g;
  const Quaternion r = Quaternion::Euler(0, 30, 0);
  g.AddBox({0, 0, 0}, r, {12, 1, 600});
  auto mesh = Build(g);
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->tileCount(), 1);
  std::vector<Vector3> corners;
  const Vector3 a = r * Vector3{0, 1, -290}, b = r * Vector3{0, 1, 290};
  ASSERT_EQ(mesh->FindPath(a, b, corners), PathStatus::Complete);
  float length = 0;
  for (std::size_t i = 1; i < corners.size(); ++i) length += (corners[i] - corners[i - 1]).magnitude();
  EXPECT_NEAR(length, 580, 2);  // straight down the deck, across the tile seams
}

}  // namespace
}  // namespace vg
