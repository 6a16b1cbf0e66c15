// Static colliders merged into shared compounds must answer exactly as separate objects do:
// the same queries, the same events naming the same colliders, layers still filtering,
// and pieces that are deactivated, destroyed or moved leaving or following at once, also
// for a car whose look-ups keep the statics around it from step to step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"

namespace vg::test {
namespace {

constexpr int kGhostLayer = 8;  // meets nothing on the default layer

// Pieces in two ground squares: boxes (one tilted), a sphere, a capsule, a trigger among
// them, a piece on a layer the default layer ignores, and two children of one parent.
struct Track {
  explicit Track(bool merge) {
    w.physics.SetMergeStatics(merge);
    w.engine.layers().SetCollides(0, kGhostLayer, false);
    w.StaticBox("Deck1", {0, 0, 0}, {20, 1, 12});
    w.StaticBox("Deck2", {20, 0.2f, 0}, {20, 1, 12}).SetRotation(Quaternion::Euler(0, 0, 10));
    w.StaticBox("Far", {450, 0, 0}, {20, 1, 20});
    GameObject& ball = w.engine.CreateObject("Ball");
    ball.SetPosition({0, 3, 30});
    ball.AddComponent<SphereCollider>().radius = 2;
    GameObject& post = w.engine.CreateObject("Post");
    post.SetPosition({10, 2, 30});
    post.AddComponent<CapsuleCollider>().radius = 0.5f;
    w.Trigger("Gate", {0, 4, 0}, {4, 2, 1});
    w.StaticBox("Ghost", {450, 0, 40}, {20, 1, 20}).layer = kGhostLayer;
    group = &w.engine.CreateObject("Group");
    for (float x : {50.0f, 70.0f}) {
      GameObject& c = w.engine.CreateObject(x < 60 ? "Child1" : "Child2", group);
      c.SetPosition({x, 0, 0});
      c.AddComponent<BoxCollider>().size = {20, 1, 12};
    }
  }
  // What a ray straight down at (x, z) hits first, or "-".
  std::string Down(float x, float z, std::uint32_t mask = Physics::kDefaultRaycastLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(w.engine, {x, 20, z}, {0, -1, 0}, hit, 50, mask)) return "-";
    return hit.collider->gameObject().name;
  }
  PhysicsScene w;
  GameObject* group = nullptr;
};

std::string Describe(const RaycastHit& h) {
  char text[160];
  std::snprintf(text, sizeof text, "%s p(%.3f %.3f %.3f) n(%.3f %.3f %.3f) d%.3f%s", h.collider->gameObject().name.c_str(),
                h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z, h.distance, h.rigidbody ? " body" : "");
  return text;
}

// Every query kind over every piece, as text.
std::vector<std::string> Answers(Track& t) {
  struct Ray {
    Vector3 from, dir;
    std::uint32_t mask;
    QueryTriggerInteraction triggers;
  };
  const std::uint32_t all = Physics::kDefaultRaycastLayers;
  const std::uint32_t noGhost = all & ~(1u << kGhostLayer);
  const Ray rays[] = {
      {{0, 20, 0}, {0, -1, 0}, all, QueryTriggerInteraction::Collide},       // the gate above the deck
      {{0, 20, 0}, {0, -1, 0}, all, QueryTriggerInteraction::Ignore},        // the deck under it
      {{25, 20, 2}, {0, -1, 0}, all, QueryTriggerInteraction::Ignore},       // the tilted deck
      {{-30, 0.2f, 0}, {1, 0, 0}, all, QueryTriggerInteraction::Ignore},     // the deck's end, side on
      {{0, 3, 50}, {0, 0, -1}, all, QueryTriggerInteraction::Ignore},        // the sphere
      {{10, 2, 40}, {0, 0, -1}, all, QueryTriggerInteraction::Ignore},       // the capsule
      {{450, 20, 40}, {0, -1, 0}, all, QueryTriggerInteraction::Ignore},     // the ghost-layer piece
      {{450, 20, 40}, {0, -1, 0}, noGhost, QueryTriggerInteraction::Ignore}, // masked out
      {{300, 20, 0}, {0, -1, 0}, all, QueryTriggerInteraction::Ignore},      // between squares: nothing
      {{-20, 1, 0}, {1, 0.01f, 0}, all, QueryTriggerInteraction::Collide},   // along the whole row
  };
  std::vector<std::string> out;
  // All at once, sharing one look-up of what is near them.
  std::vector<vg::Ray> each;
  for (const Ray& r : rays) each.push_back({r.from, r.dir, 600});
  std::vector<RaycastHit> eachHits(each.size());
  Physics::RaycastEach(t.w.engine, each, eachHits, all, QueryTriggerInteraction::Collide);
  for (const RaycastHit& h : eachHits) out.push_back(h.collider ? "each " + Describe(h) : "each miss");
  for (const Ray& r : rays) {
    RaycastHit hit;
    out.push_back(Physics::Raycast(t.w.engine, r.from, r.dir, hit, 600, r.mask, r.triggers) ? Describe(hit) : "miss");
    std::vector<RaycastHit> hits;
    Physics::RaycastAll(t.w.engine, r.from, r.dir, hits, 600, r.mask, r.triggers);
    for (const RaycastHit& h : hits) out.push_back("  all " + Describe(h));
    out.push_back(Physics::SphereCast(t.w.engine, r.from, 0.3f, r.dir, hit, 600, r.mask, r.triggers) ? "  sphere " + Describe(hit)
                                                                                                       : "  sphere miss");
  }
  return out;
}

TEST(MergedStatics, QueriesAnswerAsSeparateObjectsDo) {
  Track separate(false), merged(true);
  const std::vector<std::string> expected = Answers(separate);
  EXPECT_EQ(Answers(merged), expected);
  // And the answers are the right ones, not the same fault twice.
  EXPECT_EQ(merged.Down(0, 0), "Gate");
  EXPECT_EQ(merged.Down(25, 2), "Deck2");
  EXPECT_EQ(merged.Down(450, 40), "Ghost");
  EXPECT_EQ(merged.Down(450, 40, Physics::kDefaultRaycastLayers & ~(1u << kGhostLayer)), "-");
  EXPECT_EQ(merged.Down(70, 0), "Child2");
}

// Bodies dropped onto each kind of piece, through the trigger and onto the ghost-layer piece,
// and a car on its wheels: what each one's probe hears.
std::vector<std::string> Drops(Track& t, std::string& ground) {
  std::vector<std::string> heard;
  std::vector<Rigidbody*> crates;
  const Vector3 spots[] = {{-5, 2, 0}, {25, 3, 0}, {0, 7, 30}, {0, 7, -0.2f}, {450, 2, 40}, {70, 2, 0}};
  for (const Vector3& at : spots) {
    crates.push_back(&t.w.DynamicBox("Crate", at, {1, 1, 1}, 5));
    crates.back()->gameObject().AddComponent<PhysicsProbe>().sink = &heard;
  }
  GameObject& car = t.w.engine.CreateObject("Car");
  car.SetPosition({450, 1.2f, 0});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.mass = 1000;
  t.w.engine.CreateObject("Shell", &car).AddComponent<BoxCollider>().size = {1.6f, 0.5f, 4};
  std::vector<WheelCollider*> wheels;
  for (Vector3 p : {Vector3{-0.8f, -0.3f, 1.3f}, {0.8f, -0.3f, 1.3f}, {-0.8f, -0.3f, -1.3f}, {0.8f, -0.3f, -1.3f}}) {
    GameObject& o = t.w.engine.CreateObject("Wheel", &car);
    o.SetLocalPosition(p);
    wheels.push_back(&o.AddComponent<WheelCollider>());
    wheels.back()->radius = 0.35f;
  }
  t.w.Steps(150);
  WheelHit hit;
  ground = wheels[0]->GetGroundHit(hit) && hit.collider ? hit.collider->gameObject().name : "airborne";
  // Where the crates on the flat deck and on the ghost-layer piece ended up.
  heard.push_back("on the deck: " + std::to_string(std::lround(crates[0]->gameObject().position().y * 10)));
  heard.push_back("under the ghost: " + std::to_string(crates[4]->gameObject().position().y < -10));
  return heard;
}

TEST(MergedStatics, EventsAndWheelsNameTheMergedPiece) {
  Track separate(false), merged(true);
  std::string groundSeparate, groundMerged;
  const std::vector<std::string> expected = Drops(separate, groundSeparate);
  const std::vector<std::string> heard = Drops(merged, groundMerged);
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(groundMerged, "Far");
  EXPECT_EQ(groundSeparate, "Far");
  for (const char* e : {"hit Deck1", "hit Deck2", "hit Ball", "enter Gate", "exit Gate", "hit Child2"})
    EXPECT_NE(std::find(heard.begin(), heard.end(), e), heard.end()) << e;
  EXPECT_EQ(std::find(heard.begin(), heard.end(), "hit Ghost"), heard.end());
  EXPECT_EQ(heard.end()[-2], "on the deck: 10");
  EXPECT_EQ(heard.end()[-1], "under the ghost: 1");
}

TEST(MergedStatics, PiecesLeaveAndMoveAtOnce) {
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "separate");
    Track t(merge);
    t.w.Steps(1);
    GameObject& deck1 = *t.w.engine.Find("Deck1");
    deck1.SetActive(false);
    // The rest of its compound still answers with its own names.
    EXPECT_EQ(t.Down(-5, 3), "-");
    EXPECT_EQ(t.Down(25, 2), "Deck2");
    EXPECT_EQ(t.Down(0, 30), "Ball");
    EXPECT_EQ(t.Down(10, 30), "Post");
    EXPECT_EQ(t.Down(50, 0), "Child1");
    Rigidbody& falls = t.w.DynamicBox("Falls", {-5, 2, 0});
    t.w.Steps(50);
    EXPECT_LT(falls.gameObject().position().y, -2);

    deck1.SetActive(true);
    t.group->SetActive(false);
    EXPECT_EQ(t.Down(-5, 3), "Deck1");
    EXPECT_EQ(t.Down(50, 0), "-");
    t.w.engine.DestroyImmediate(*t.w.engine.FindIncludingInactive("Child2"));
    t.group->SetActive(true);
    EXPECT_EQ(t.Down(50, 0), "Child1");
    EXPECT_EQ(t.Down(70, 0), "-");

    // Moved by code, a piece is where it was put, and bodies land on it there.
    GameObject& far = *t.w.engine.Find("Far");
    far.SetPosition({450, 0, 100});
    EXPECT_EQ(t.Down(450, 0), "-");
    EXPECT_EQ(t.Down(450, 100), "Far");
    Rigidbody& lands = t.w.DynamicBox("Lands", {450, 2, 100});
    t.w.Steps(50);
    EXPECT_NEAR(lands.gameObject().position().y, 1.0f, 0.05f);
    far.SetPosition({450, 0, 0});
    t.w.Steps(1);
    EXPECT_EQ(t.Down(450, 0), "Far");
  }
}

// A fan of feelers that keeps what lies still around it (as a car's does) must answer as
// fresh look-ups do after every change to the statics and to the bodies around it.
TEST(MergedStatics, KeptNeighbourhoodsFollowEveryChange) {
  for (const bool merge : {false, true}) {
    SCOPED_TRACE(merge ? "merged" : "separate");
    Track t(merge);
    t.w.Steps(3);  // every static in the broadphase's fixed set
    const int owner = 0;
    Vector3 at{0, 3, 1};
    const std::uint32_t all = Physics::kDefaultRaycastLayers, noGhost = all & ~(1u << kGhostLayer);
    // The kept answers next to fresh ones, and the kept ones as text.
    const auto compare = [&](const char* when, std::uint32_t mask = Physics::kDefaultRaycastLayers) {
      SCOPED_TRACE(when);
      std::vector<Ray> rays;
      for (int a = 0; a < 360; a += 30) {
        const Quaternion turn = Quaternion::AngleAxis(static_cast<float>(a), Vector3::up());
        rays.push_back({at, turn * Vector3{0, -0.4f, 1}, 12});
        rays.push_back({at, turn * Vector3{0, -2, 1}, 8});
      }
      rays.push_back({at, {0, -1, 0}, 10});
      std::vector<RaycastHit> kept(rays.size());
      Physics::RaycastEach(t.w.engine, rays, kept, mask, QueryTriggerInteraction::Ignore, &owner);
      std::vector<std::string> out;
      for (std::size_t i = 0; i < rays.size(); ++i) {
        RaycastHit one;
        const bool hit = Physics::Raycast(t.w.engine, rays[i].origin, rays[i].direction, one, rays[i].maxDistance, mask,
                                          QueryTriggerInteraction::Ignore);
        EXPECT_EQ(kept[i].collider ? Describe(kept[i]) : "miss", hit ? Describe(one) : "miss") << "ray " << i;
        out.push_back(kept[i].collider ? Describe(kept[i]) : "miss");
      }
      return out;
    };
    const auto meets = [](const std::vector<std::string>& hits, const std::string& name) {
      return std::any_of(hits.begin(), hits.end(), [&](const std::string& h) { return h.rfind(name + " ", 0) == 0; });
    };
    EXPECT_TRUE(meets(compare("first"), "Deck1"));
    t.w.Steps(2);
    compare("kept");
    GameObject& deck1 = *t.w.engine.Find("Deck1");
    deck1.SetActive(false);
    EXPECT_FALSE(meets(compare("deactivated"), "Deck1"));
    deck1.SetActive(true);
    EXPECT_TRUE(meets(compare("activated"), "Deck1"));
    t.w.StaticBox("Added", {0, 1.5f, 4}, {2, 1, 2});
    EXPECT_TRUE(meets(compare("added"), "Added"));
    t.w.engine.DestroyImmediate(*t.w.engine.Find("Added"));
    EXPECT_FALSE(meets(compare("destroyed"), "Added"));
    deck1.SetPosition({0, -1, 0});
    t.w.Steps(1);
    compare("moved");
    deck1.layer = kGhostLayer;  // a layer is read at each look-up
    EXPECT_FALSE(meets(compare("masked", noGhost), "Deck1"));
    deck1.layer = 0;
    // A crate that falls under the feelers, comes to rest and sleeps, then is sent away.
    Rigidbody& crate = t.w.DynamicBox("Crate", {0, 1.5f, 1});
    for (int i = 0; i < 200; ++i) {
      t.w.Steps(1);
      compare("crate");
    }
    ASSERT_TRUE(crate.IsSleeping());
    EXPECT_TRUE(meets(compare("asleep"), "Crate"));
    crate.gameObject().SetPosition({2, 3, 60});
    t.w.Steps(1);
    EXPECT_FALSE(meets(compare("sent away"), "Crate"));
    at = {3, 3, 1};  // within the kept box, then out of it
    compare("moved a little");
    at = {25, 3, 1};
    EXPECT_TRUE(meets(compare("moved far"), "Deck2"));
  }
}

}  // namespace
}  // namespace vg::test
