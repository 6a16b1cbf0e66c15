// A loose box at rest in a truck's bed rides the truck (it keeps its place and costs the
// solver nothing) and lets go whenever it would move there: a hard stop slides it forward, a
// truck frozen in place or put somewhere else leaves it behind, and a push moves it.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "DrivingWorld.h"
#include "platform/engine/Collision.h"

namespace vg::test {
namespace {

struct LoadWorld : DrivingWorld {
  CarController* truck = nullptr;
  Rigidbody* box = nullptr;

  void SetUp() override {
    DrivingWorld::SetUp();
    truck = &Spawn(1);
    const VehicleTemplate& t = truck->carTemplate;
    ASSERT_TRUE(t.cargoBed);
    GameObject& o = engine.CreateObject("Box");
    o.SetPosition(truck->gameObject().TransformPoint({0, t.body.size.y / 2 + 0.235f, t.cargoBed->center.z}));
    o.AddComponent<BoxCollider>().size = {0.45f, 0.45f, 0.45f};
    box = &o.AddComponent<Rigidbody>();
    box->mass = 12;
    Steps(50);  // settled in the bed
  }
  std::string RidesOn() {
    for (const BodyInfo& b : engine.GetModule<PhysicsModule>()->Bodies())
      if (b.path == "Box") return b.ridesOn;
    return "?";
  }
  Vector3 OnTheBed() { return truck->gameObject().InverseTransformPoint(box->gameObject().position()); }
  void Drive(DriveControls c, float seconds) { DriveUntil(*truck, c, seconds, [] { return false; }); }
};

TEST_F(LoadWorld, ABoxAtRestRidesTheTruckWhereItLies) {
  EXPECT_EQ(RidesOn(), truck->gameObject().name);
  const Vector3 at = OnTheBed();
  Drive({.throttle = 0.4f}, 4);
  Drive({.throttle = 0.4f, .steer = 0.2f}, 2);
  ASSERT_GT(truck->forwardSpeed, 8.0f);
  EXPECT_EQ(RidesOn(), truck->gameObject().name);
  EXPECT_LT((OnTheBed() - at).magnitude(), 0.01f);
  EXPECT_NEAR(box->velocity().magnitude(), truck->rigid->velocity().magnitude(), 0.5f);
}

// Counts the hits its object takes from things tagged "Land".
struct LandHits : Component {
  int count = 0;
  void OnCollisionEnter(const Collision& c) override { count += c.tag == "Land" ? 1 : 0; }
};

// Riding, the box still meets the world: a bar across the bed's height strikes it as the
// truck drives under, it hears the hit and is knocked about.
TEST_F(LoadWorld, ARidingBoxStillMeetsWhatItDrivesInto) {
  LandHits& hits = box->gameObject().AddComponent<LandHits>();
  Drive({.throttle = 1}, 2);
  ASSERT_EQ(RidesOn(), truck->gameObject().name);
  const Vector3 ahead = truck->gameObject().TransformPoint({0, 0, 25});
  GameObject& bar = engine.CreateObject("Bar");
  bar.tag = "Land";
  bar.SetPosition({ahead.x, box->gameObject().position().y + 0.1f, ahead.z});
  bar.AddComponent<BoxCollider>().size = {6, 0.2f, 1.0f};
  const Vector3 before = OnTheBed();
  DriveUntil(*truck, {.throttle = 1}, 4, [&] { return hits.count > 0; });
  Steps(5);
  EXPECT_EQ(hits.count, 1);
  EXPECT_EQ(RidesOn(), "");
  EXPECT_GT((OnTheBed() - before).magnitude(), 0.1f);  // knocked about on the bed
}

struct LetGo {
  const char* name;
  std::function<void(LoadWorld&)> act;      // once, under way
  DriveControls controls;                    // then held for a second
  std::function<bool(LoadWorld&, Vector3)> moved;  // on the bed, from where it lay
};

const LetGo kLetGo[] = {
    {"a hard stop slides it forward", [](LoadWorld&) {}, {.brake = 1, .handbrake = 1},
     [](LoadWorld& w, Vector3 was) { return w.OnTheBed().z > was.z + 0.2f; }},
    {"a truck frozen in place throws it forward",
     [](LoadWorld& w) { w.truck->rigid->isKinematic = true; }, {},
     [](LoadWorld& w, Vector3 was) { return w.OnTheBed().z > was.z + 0.5f; }},  // against the bed's front
    {"a truck put elsewhere leaves it behind",
     [](LoadWorld& w) { w.truck->gameObject().SetPosition(w.truck->gameObject().position() + Vector3{20, 0, 0}); }, {},
     [](LoadWorld& w, Vector3) { return w.OnTheBed().magnitude() > 10; }},
    {"a push lifts it", [](LoadWorld& w) { w.box->AddForce({0, 60, 0}, ForceMode::Impulse); }, {.throttle = 1},
     [](LoadWorld& w, Vector3 was) { return w.OnTheBed().y > was.y + 0.2f; }},
};

struct LoadLetsGo : LoadWorld, testing::WithParamInterface<LetGo> {};

TEST_P(LoadLetsGo, TheBoxLetsGoWhenItWouldMoveOnTheTruck) {
  const LetGo& c = GetParam();
  Drive({.throttle = 1}, 3);  // under way, the box riding
  ASSERT_GT(truck->forwardSpeed, 10.0f);
  ASSERT_EQ(RidesOn(), truck->gameObject().name);
  const Vector3 before = OnTheBed();
  c.act(*this);
  bool letGo = RidesOn().empty();
  Vector3 furthest = before;
  for (int i = 0; i < 50 && !c.moved(*this, before); ++i) {
    truck->controls = c.controls;
    Steps(1);
    letGo = letGo || RidesOn().empty();
    furthest = OnTheBed();
  }
  EXPECT_TRUE(letGo);
  EXPECT_TRUE(c.moved(*this, before)) << "on the bed at " << furthest.x << ", " << furthest.y << ", " << furthest.z
                                      << " from " << before.x << ", " << before.y << ", " << before.z;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadLetsGo, testing::ValuesIn(kLetGo), [](const auto& info) {
  std::string name = info.param.name;
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
});

}  // namespace
}  // namespace vg::test
