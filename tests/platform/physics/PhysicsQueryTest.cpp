// Ray and sphere queries: masks, triggers, all hits in order, starting inside.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PhysicsScene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace vg {
namespace {

using test::PhysicsScene;

struct Lane {
  PhysicsScene s;
  Lane() {
    s.Trigger("Zone", {0, 0, 5}, {2, 2, 1});
    s.StaticBox("Wall", {0, 0, 10}, {2, 2, 1}).layer = 8;
    s.StaticBox("Hidden", {0, 0, 15}, {2, 2, 1}).layer = 2;  // "Ignore Raycast"
    s.Steps(1);
  }
  std::string First(std::uint32_t mask, QueryTriggerInteraction t, float range = 100) {
    RaycastHit hit;
    if (!Physics::Raycast(s.engine, {0, 0, 0}, {0, 0, 1}, hit, range, mask, t)) return "none";
    return hit.collider->gameObject().name;
  }
};

TEST(PhysicsQuery, RaycastsRespectMasksAndTheTriggerFlag) {
  Lane lane;
  const auto Ign = QueryTriggerInteraction::Ignore;
  const auto Col = QueryTriggerInteraction::Collide;
  const auto Glob = QueryTriggerInteraction::UseGlobal;
  struct Case {
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
    float range;
    const char* first;
  };
  const Case cases[] = {
      {Physics::kDefaultRaycastLayers, Glob, 100, "Zone"},  // triggers hit by default
      {Physics::kDefaultRaycastLayers, Ign, 100, "Wall"},
      {Physics::kDefaultRaycastLayers, Col, 100, "Zone"},
      {Physics::kDefaultRaycastLayers & ~(1u << 8), Ign, 100, "none"},  // wall masked out, "Ignore Raycast" too
      {Physics::kAllLayers & ~(1u << 8), Ign, 100, "Hidden"},
      {1u << 8, Col, 100, "Wall"},  // the zone's layer 0 masked out
      {Physics::kDefaultRaycastLayers, Ign, 9, "none"},  // out of range
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.first);
    EXPECT_EQ(lane.First(k.mask, k.triggers, k.range), k.first);
  }
  lane.s.physics.SetQueriesHitTriggers(false);
  EXPECT_EQ(lane.First(Physics::kDefaultRaycastLayers, Glob), "Wall");
}

TEST(PhysicsQuery, RaycastReportsPointNormalDistanceAndBody) {
  PhysicsScene s;
  Rigidbody& rb = s.DynamicBox("Crate", {0, 0, 10}, {2, 2, 2});
  rb.useGravity = false;
  s.Steps(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(s.engine, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3f);
  EXPECT_EQ(hit.rigidbody, &rb);
  // A ray from inside the box does not hit it.
  EXPECT_FALSE(Physics::Raycast(s.engine, {0, 0, 10}, {0, 0, 1}, 100.0f));
}

TEST(PhysicsQuery, RaycastAllListsEveryHitNearestFirst) {
  Lane lane;
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll(lane.s.engine, {0, 0, 0}, {0, 0, 1}, hits, 100, Physics::kAllLayers,
                                QueryTriggerInteraction::Collide),
            3);
  EXPECT_EQ(hits[0].collider->gameObject().name, "Zone");
  EXPECT_EQ(hits[1].collider->gameObject().name, "Wall");
  EXPECT_EQ(hits[2].collider->gameObject().name, "Hidden");
  EXPECT_LT(hits[0].distance, hits[1].distance);
}

TEST(PhysicsQuery, SphereCastHitsWhatARayMisses) {
  PhysicsScene s;
  s.StaticBox("Post", {0.9f, 0, 10}, {1, 1, 1});
  s.Steps(1);
  EXPECT_FALSE(Physics::Raycast(s.engine, {0, 0, 0}, {0, 0, 1}, 100.0f));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(s.engine, {0, 0, 0}, 0.5f, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Post");
  EXPECT_GT(hit.distance, 8.5f);
  EXPECT_LT(hit.distance, 9.6f);
}

TEST(PhysicsQuery, MeshTrackIsHitAndCarriesBodies) {
  PhysicsScene s;
  GameObject& track = s.engine.CreateObject("Track");
  track.AddComponent<MeshCollider>().sharedMesh =
      std::make_shared<PhysicsMesh>(PhysicsMesh::Box({20, 1, 20}, {0, -0.5f, 0}));
  Rigidbody& crate = s.DynamicBox("Crate", {0, 3, 0});
  s.Steps(100);
  EXPECT_NEAR(crate.gameObject().position().y, 0.5f, 0.06f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(s.engine, {5, 10, 5}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name, "Track");
  EXPECT_NEAR(hit.point.y, 0, 1e-3f);
}

TEST(PhysicsQuery, RaycastEachGivesWhatARaycastEachWouldGive) {
  // A fan of feelers among boxes, a trigger, a masked wall, a sphere, a mesh, a crate and a
  // turned cart of several parts (whose poses the shared look-up takes once): every ray's hit
  // (or miss) must be Raycast's own, whatever mask and trigger rule.
  PhysicsScene s;
  s.StaticBox("Ahead", {0, 0, 12}, {6, 2, 1});
  s.StaticBox("Right", {4, 0, 0}, {1, 2, 8});
  s.StaticBox("Masked", {-4, 0, 0}, {1, 2, 8}).layer = 8;
  s.StaticBox("Edge", {0, 0, -5}, {2, 2, 2});  // a ray ends right on its face
  s.Trigger("Zone", {0, 0, 6}, {3, 2, 1});
  s.DynamicSphere("Ball", {-3, 0, 9}).useGravity = false;
  s.DynamicBox("Crate", {2.5f, 0, 5}).useGravity = false;
  GameObject& cart = s.engine.CreateObject("Cart");
  cart.SetPosition({-7, 0, -5});
  cart.SetRotation(Quaternion::AngleAxis(30, Vector3::up()) * Quaternion::AngleAxis(10, Vector3::right()));
  cart.AddComponent<Rigidbody>().isKinematic = true;
  GameObject& deck = s.engine.CreateObject("Deck", &cart);
  deck.SetLocalPosition({0, 0, 1});
  deck.SetLocalRotation(Quaternion::AngleAxis(20, Vector3::up()));
  deck.AddComponent<BoxCollider>().size = {2, 1, 3};
  GameObject& dome = s.engine.CreateObject("Dome", &cart);
  dome.SetLocalPosition({1.5f, 0, -1});
  dome.AddComponent<SphereCollider>().radius = 0.8f;
  GameObject& pole = s.engine.CreateObject("Pole", &cart);
  pole.SetLocalPosition({-1.5f, 0, -1.5f});
  pole.AddComponent<CapsuleCollider>().radius = 0.4f;
  GameObject& flag = s.engine.CreateObject("Flag", &cart);
  flag.SetLocalPosition({0, 0, -2.5f});
  BoxCollider& flagBox = flag.AddComponent<BoxCollider>();
  flagBox.isTrigger = true;
  flagBox.size = {1, 1, 1};
  flag.layer = 8;
  GameObject& track = s.engine.CreateObject("Track");
  track.AddComponent<MeshCollider>().sharedMesh =
      std::make_shared<PhysicsMesh>(PhysicsMesh::Box({30, 1, 30}, {0, -2, 0}));
  s.Steps(1);
  std::vector<Ray> rays;
  for (int a = -180; a < 180; a += 15)
    rays.push_back({{0, 0, 0}, Quaternion::AngleAxis(static_cast<float>(a), Vector3::up()) * Vector3::forward(), 20});
  rays.push_back({{0, 0, 0}, {0, -1, 0.2f}, 5});   // down onto the mesh
  rays.push_back({{0, 0, 0}, {0, 0, -1}, 4});      // ends on Edge's face
  rays.push_back({{0, 0, 0}, {0, 0, 1}, 3});       // short of everything
  rays.push_back({{0, 0, 0}, Vector3::zero(), 20});  // no direction
  rays.push_back({{0, 0, 0}, {0, 0, 1}, 0});         // no length
  rays.push_back({{0, 0, 12}, {0, 0, 1}, 20});       // starts inside Ahead
  rays.push_back({{-7, 0, -4}, {1, 0, 0.3f}, 20});   // starts inside the cart's deck
  for (int a = 0; a < 360; a += 20)                  // about the cart, at its parts
    rays.push_back({Vector3{-7, 0, -5} + Quaternion::AngleAxis(static_cast<float>(a), Vector3::up()) * Vector3{0, 0.3f, 6},
                    Quaternion::AngleAxis(static_cast<float>(a), Vector3::up()) * Vector3{0, 0, -1}, 8});
  struct Case {
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
  };
  const Case cases[] = {{Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Collide},
                        {Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore},
                        {Physics::kAllLayers, QueryTriggerInteraction::Ignore},
                        {1u << 8, QueryTriggerInteraction::Collide}};
  std::set<std::string> met;
  const auto compare = [&](const Case& k) {
    std::vector<RaycastHit> hits(rays.size());
    const int count = Physics::RaycastEach(s.engine, rays, hits, k.mask, k.triggers);
    int expected = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
      SCOPED_TRACE("mask " + std::to_string(k.mask) + ", ray " + std::to_string(i));
      RaycastHit one;
      const bool hit = Physics::Raycast(s.engine, rays[i].origin, rays[i].direction, one, rays[i].maxDistance,
                                        k.mask, k.triggers);
      expected += hit ? 1 : 0;
      ASSERT_EQ(hits[i].collider != nullptr, hit);
      if (!hit) continue;
      met.insert(hits[i].collider->gameObject().name);
      EXPECT_EQ(hits[i].collider, one.collider);
      EXPECT_EQ(hits[i].distance, one.distance);
      EXPECT_EQ(hits[i].point, one.point);
      EXPECT_EQ(hits[i].normal, one.normal);
      EXPECT_EQ(hits[i].rigidbody, one.rigidbody);
    }
    EXPECT_EQ(count, expected);
    EXPECT_GT(count, 5);  // the fan does meet the scene
  };
  for (const Case& k : cases) compare(k);
  // Moved and turned with nothing rebuilt: the cart's kept parts take their new poses.
  cart.SetPositionAndRotation({-6.6f, 0.1f, -4.7f}, Quaternion::AngleAxis(55, Vector3::up()));
  for (const Case& k : cases) compare(k);
  for (const char* part : {"Deck", "Dome", "Pole", "Flag"}) EXPECT_TRUE(met.count(part)) << part;
}

TEST(PhysicsQuery, RaycastEachAgreesOnTiesGrazesAndAxisRays) {
  // The shared look-up tests every box once for a whole fan of rays: where its arithmetic
  // could part from one ray's own walk, the answers must still be Raycast's, bit for bit.
  PhysicsScene s;
  s.StaticBox("TieLeft", {-1, 0, 10}, {4, 2, 2});   // overlaps TieRight: the same face at z = 9
  s.StaticBox("TieRight", {1, 0, 10}, {4, 2, 2});
  s.StaticBox("Slab", {0, -1, 3}, {8, 2, 4});       // top face at y = 0: rays along it graze it
  s.StaticBox("Far", {1000, 2, 1000}, {3, 3, 3});    // far from the origin, where floats are coarse
  s.StaticBox("Floor", {0, 0.5f, 50}, {4, 1, 2});     // its box's bottom at y = 0
  s.DynamicBox("Crate", {-4, 0.5f, 6}).useGravity = false;
  s.DynamicBox("Stack", {-4, 1.5f, 6}).useGravity = false;  // on top of Crate: another tie
  s.Steps(1);
  const Vector3 o{0, 0, 0};
  std::vector<Ray> rays = {
      {o, {0, 0, 1}, 20},                            // onto the two ties' common face
      {{0, 0, 12}, {0, 0, -1}, 20},                  // from inside both ties
      {{1, 0, 0}, {0, 0, 1}, 20},                    // onto their common face at TieLeft's edge
      {{-5, 0, 3}, {1, 0, 0}, 10},                   // along Slab's top face
      {{-5, 0, 1}, {1, 0, 0}, 10},                   // along the edge of Slab's top and front faces
      {{0, 2, 3}, {0, -1, 0}, 2},                    // ends exactly on Slab's top
      {{0, 0, 3}, {0, -1, 0}, 2},                    // starts exactly on Slab's top
      {o, {1e-39f, 0, 1}, 20},                       // a component too small to invert finitely
      {o, {-1e-39f, 1e-39f, 1}, 20},
      {{0, 0, 40}, {0, 1e-39f, 1}, 20},              // such a ray along Floor's bottom
      {{-6, 1, 6}, {1, 0, 0}, 5},                    // along the faces Crate and Stack share
      {{-6, 1, 6.5f}, {1, 0, 0}, 5},                 // along their shared edge
      {{990, 2, 990}, {1, 0, 1}, 30},
      {{990, 2.5f, 1000}, {1, 0, 0}, 30},
      {o, {0, 0, 1}, 8.999f},                         // just short of the ties
      {o, {0, 0, 1}, 9},                              // ends at their face
      {o, Vector3::zero(), 5},                        // no direction: no lane of its own
      {{-1, 0, 0}, {0, 0, 1}, 20},                    // through TieLeft's middle
  };
  for (int a = 0; a < 360; a += 45)  // more than one fan's worth, the invalid ray among them
    rays.push_back({{0, 0.5f, 10}, Quaternion::AngleAxis(static_cast<float>(a), Vector3::up()) * Vector3::forward(), 12});
  std::vector<RaycastHit> hits(rays.size());
  const int count = Physics::RaycastEach(s.engine, rays, hits, Physics::kAllLayers, QueryTriggerInteraction::Ignore);
  int expected = 0;
  for (std::size_t i = 0; i < rays.size(); ++i) {
    SCOPED_TRACE("ray " + std::to_string(i));
    RaycastHit one;
    const bool hit = Physics::Raycast(s.engine, rays[i].origin, rays[i].direction, one, rays[i].maxDistance,
                                      Physics::kAllLayers, QueryTriggerInteraction::Ignore);
    expected += hit ? 1 : 0;
    ASSERT_EQ(hits[i].collider != nullptr, hit);
    if (!hit) continue;
    EXPECT_EQ(hits[i].collider, one.collider);
    EXPECT_EQ(hits[i].distance, one.distance);
    EXPECT_EQ(hits[i].point, one.point);
    EXPECT_EQ(hits[i].normal, one.normal);
  }
  EXPECT_EQ(count, expected);
  // A tie goes to the collider made first.
  ASSERT_NE(hits[0].collider, nullptr);
  EXPECT_EQ(hits[0].collider->gameObject().name, "TieLeft");
  EXPECT_EQ(hits[0].distance, 9);
}

TEST(PhysicsQuery, NoModuleMeansNoHits) {
  Engine engine;
  GameObject& o = engine.CreateObject("Wall");
  o.AddComponent<BoxCollider>();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(engine, {0, 0, -5}, {0, 0, 1}, hit));
}

}  // namespace
}  // namespace vg
