// Collision and trigger events: what is sent, to whom, how often, and what leaving the
// world inside a callback does; the layer matrix deciding which pairs meet.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PhysicsScene.h"

namespace vg {
namespace {

using test::PhysicsProbe;
using test::PhysicsScene;

// A box dropped from height h (its bottom h above the ground) meets the ground at √(2gh);
// the step that finds the contact may add or miss one step's gain of speed.
TEST(PhysicsEvents, DropReportsOneEnterWithTagAndImpactSpeed) {
  for (float h : {0.5f, 1.0f, 5.0f, 20.0f}) {
    SCOPED_TRACE(h);
    PhysicsScene s;
    s.StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Land");
    Rigidbody& box = s.DynamicBox("Crate", {0, h + 0.5f, 0});
    auto& probe = box.gameObject().AddComponent<PhysicsProbe>();
    s.Steps(static_cast<int>(std::sqrt(2 * h / 9.81f) / 0.02f) + 60);
    ASSERT_EQ(probe.collisions.size(), 1u);
    const Collision& c = probe.collisions[0];
    EXPECT_EQ(c.tag, "Land");
    EXPECT_EQ(c.gameObject->name, "Ground");
    EXPECT_EQ(c.rigidbody.get(), nullptr);
    EXPECT_NEAR(c.relativeVelocity.magnitude(), std::sqrt(2 * 9.81f * h), 9.81f * 0.02f + 0.02f);
    ASSERT_GT(c.contactCount, 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the ground towards the crate
    EXPECT_EQ(c.GetContact(0).thisCollider, box.gameObject().GetComponent<BoxCollider>());
    EXPECT_NEAR(box.gameObject().position().y, 0.5f, 0.05f);  // resting on the ground
  }
}

TEST(PhysicsEvents, BothSidesOfACollisionHearOfIt) {
  PhysicsScene s;
  GameObject& ground = s.StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, "Land");
  auto& groundProbe = ground.AddComponent<PhysicsProbe>();
  Rigidbody& ball = s.DynamicSphere("Ball", {0, 2, 0});
  ball.gameObject().tag = "Goods";
  s.Steps(60);
  ASSERT_EQ(groundProbe.collisions.size(), 1u);
  EXPECT_EQ(groundProbe.collisions[0].tag, "Goods");
  EXPECT_EQ(groundProbe.collisions[0].rigidbody.get(), &ball);
  EXPECT_NEAR(groundProbe.collisions[0].GetContact(0).normal.y, -1.0f, 1e-3f);
}

struct Crossing {
  PhysicsScene s;
  GameObject* gate;
  PhysicsProbe* gateProbe;
  Rigidbody* ball;
  PhysicsProbe* ballProbe;
  Crossing() {
    gate = &s.Trigger("Gate", {0, 0, 5}, {4, 4, 1});
    gateProbe = &gate->AddComponent<PhysicsProbe>();
    ball = &s.DynamicSphere("Ball", {0, 0, 0}, 0.5f);
    ball->useGravity = false;
    ballProbe = &ball->gameObject().AddComponent<PhysicsProbe>();
    ball->SetVelocity({0, 0, 5});  // 0.1 m per step: 20 steps overlapping the 2 m span
  }
};

TEST(PhysicsEvents, CrossingATriggerGivesOneEnterAStayPerStepAndOneExit) {
  Crossing c;
  int stepsInside = 0;
  for (int i = 0; i < 100; ++i) {
    c.s.Steps(1);
    const float z = c.ball->gameObject().position().z;
    if (z > 4.0f && z < 6.0f) ++stepsInside;
  }
  EXPECT_EQ(c.gateProbe->Count("enter Ball"), 1);
  EXPECT_EQ(c.gateProbe->Count("exit Ball"), 1);
  // Contacts are found on the step's starting poses: one step late, either side.
  EXPECT_NEAR(c.gateProbe->Count("stay Ball"), stepsInside - 1, 2);
  // The body's object hears the same story, naming the trigger.
  EXPECT_EQ(c.ballProbe->Count("enter Gate"), 1);
  EXPECT_EQ(c.ballProbe->Count("exit Gate"), 1);
  EXPECT_EQ(c.gateProbe->events.front(), "enter Ball");
  EXPECT_EQ(c.gateProbe->events.back(), "exit Ball");
  EXPECT_EQ(c.gateProbe->collisions.size(), 0u);
  EXPECT_NEAR(c.ball->velocity().z, 5.0f, 1e-4f);  // a trigger does not push
}

// Objects that nothing on them listens to are not sent the message; a listener that arrives
// while its body is inside a trigger hears the rest of the visit.
TEST(PhysicsEvents, AListenerAddedInsideATriggerHearsTheStaysAndTheExit) {
  PhysicsScene s;
  s.Trigger("Gate", {0, 0, 5}, {4, 4, 1});
  Rigidbody& ball = s.DynamicSphere("Ball", {0, 0, 0}, 0.5f);
  ball.useGravity = false;
  ball.SetVelocity({0, 0, 5});
  while (ball.gameObject().position().z < 5) s.Steps(1);
  auto& probe = ball.gameObject().AddComponent<PhysicsProbe>();
  s.Steps(100);
  EXPECT_EQ(probe.Count("enter"), 0);
  EXPECT_GT(probe.Count("stay Gate"), 3);
  EXPECT_EQ(probe.Count("exit Gate"), 1);
  EXPECT_EQ(probe.events.back(), "exit Gate");
}

TEST(PhysicsEvents, LeavingTheWorldInsideEnterSendsNoStayAndNoExit) {
  struct Case {
    const char* name;
    std::function<void(Crossing&)> leave;
  };
  const Case cases[] = {
      {"trigger object deactivated", [](Crossing& c) { c.gate->SetActive(false); }},
      {"trigger collider disabled", [](Crossing& c) { c.gate->GetComponent<BoxCollider>()->setEnabled(false); }},
      {"trigger object destroyed", [](Crossing& c) { c.s.engine.Destroy(*c.gate); }},
      {"body object deactivated", [](Crossing& c) { c.ball->gameObject().SetActive(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Crossing c;
    std::vector<std::string> gateEvents;  // outlives the gate's probe
    c.gateProbe->onEnter = [&](PhysicsProbe&, Collider&) { k.leave(c); };
    c.gateProbe->sink = &gateEvents;
    c.s.Steps(100);
    EXPECT_EQ(gateEvents, std::vector<std::string>{"enter Ball"});
    EXPECT_EQ(c.ballProbe->Count("stay"), 0);
    EXPECT_EQ(c.ballProbe->Count("exit"), 0);
  }
}

TEST(PhysicsEvents, ReenabledTriggerEntersAgain) {
  Crossing c;
  c.ball->SetVelocity({0, 0, 2});
  c.gateProbe->onEnter = [&](PhysicsProbe& p, Collider&) {
    if (p.Count("enter") == 1) c.gate->GetComponent<BoxCollider>()->setEnabled(false);
  };
  c.s.Steps(5 * 50 / 2 + 5);  // the ball is inside the gate now
  c.gate->GetComponent<BoxCollider>()->setEnabled(true);
  c.s.Steps(3);
  EXPECT_EQ(c.gateProbe->Count("enter"), 2);
}

TEST(PhysicsEvents, TwoStaticsNeverMeet) {
  PhysicsScene s;
  auto& probe = s.Trigger("Zone", {0, 0, 0}, {4, 4, 4}).AddComponent<PhysicsProbe>();
  s.StaticBox("Wall", {0, 0, 0}, {1, 1, 1});
  s.Steps(5);
  EXPECT_TRUE(probe.events.empty());
}

// Whether a trigger and a box touch is decided by their turned boxes, not by their bounds:
// two unit cubes turned 45 degrees about crossed axes, one above the other, meet edge to edge
// when their centres are sqrt(2) apart, and no face of either separates them below 1.7 m.
TEST(PhysicsEvents, TurnedBoxesEnterATriggerOnlyWhenTheyOverlap) {
  struct Case {
    const char* name;
    Vector3 gate, box;  // Euler angles
    float height;       // of the box's centre above the trigger's
    bool enters;
  };
  const Case cases[] = {
      {"face on, overlapping", {0, 0, 0}, {0, 0, 0}, 0.95f, true},
      {"face on, a hair apart", {0, 0, 0}, {0, 0, 0}, 1.05f, false},
      {"crossed edges, overlapping", {0, 0, 45}, {45, 0, 0}, 1.38f, true},
      {"crossed edges, apart along the edge pair's axis only", {0, 0, 45}, {45, 0, 0}, 1.45f, false},
      {"a corner into a face", {0, 0, 0}, {35.26f, 0, 45}, 1.3f, true},
      {"a corner short of a face", {0, 0, 0}, {35.26f, 0, 45}, 1.42f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    GameObject& gate = s.Trigger("Gate", {0, 0, 0}, {1, 1, 1});
    gate.SetRotation(Quaternion::Euler(c.gate));
    auto& probe = gate.AddComponent<PhysicsProbe>();
    Rigidbody& box = s.DynamicBox("Box", {0, c.height, 0});
    box.gameObject().SetRotation(Quaternion::Euler(c.box));
    box.useGravity = false;
    s.Steps(3);
    EXPECT_EQ(probe.Count("enter Box"), c.enters ? 1 : 0);
  }
}

// A sphere and a turned box meet when the sphere reaches the box's face, edge or corner
// (Bullet rounds a box's edges and corners by its 0.04 m margin), whichever of the two is
// the trigger. A unit cube; a ball of radius 0.5 above it.
TEST(PhysicsEvents, TriggerSpheresAndBoxesEnterOnlyWhenTheyOverlap) {
  struct Case {
    const char* name;
    Vector3 box;   // Euler angles
    float height;  // of the ball's centre above the cube's
    bool enters;
  };
  const Case cases[] = {
      {"a face, overlapping", {0, 0, 0}, 0.95f, true},
      {"a face, a hair apart", {0, 0, 0}, 1.05f, false},
      {"an edge, overlapping", {0, 0, 45}, 1.17f, true},
      {"an edge, apart", {0, 0, 45}, 1.23f, false},
      {"a corner, overlapping", {35.26f, 0, 45}, 1.3f, true},
      {"a corner, apart", {35.26f, 0, 45}, 1.39f, false},
  };
  for (const bool sphereIsTrigger : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (sphereIsTrigger ? ", the ball the trigger" : ", the cube the trigger"));
      PhysicsScene s;
      GameObject& cube = sphereIsTrigger ? s.StaticBox("Cube", {0, 0, 0}, {1, 1, 1}) : s.Trigger("Cube", {0, 0, 0}, {1, 1, 1});
      cube.SetRotation(Quaternion::Euler(c.box));
      auto& probe = cube.AddComponent<PhysicsProbe>();
      Rigidbody& ball = s.DynamicSphere("Ball", {0, c.height, 0}, 0.5f);
      ball.useGravity = false;
      ball.gameObject().GetComponent<SphereCollider>()->isTrigger = sphereIsTrigger;
      s.Steps(3);
      EXPECT_EQ(probe.Count("enter Ball"), c.enters ? 1 : 0);
      EXPECT_EQ(probe.collisions.size(), 0u);
    }
  }
}

// Water stops crates but not the car's body; the car's wheel trigger still overlaps it.
TEST(PhysicsEvents, LayerMatrixDecidesWhichPairsMeet) {
  PhysicsScene s;
  Layers& layers = s.engine.layers();
  const int water = layers.NameToLayer("Water");
  const int car = 8, wheelTrigger = 9;
  layers.Define(car, "Car");
  layers.Define(wheelTrigger, "WheelTrigger");
  layers.SetCollides(car, water, false);

  GameObject& pool = s.StaticBox("Water", {0, -0.5f, 0}, {40, 1, 40}, "Water");
  pool.layer = water;
  Rigidbody& crate = s.DynamicBox("Crate", {-5, 2, 0});
  Rigidbody& body = s.DynamicBox("Car", {5, 2, 0});
  body.gameObject().layer = car;
  GameObject& wheel = s.engine.CreateObject("Wheel", &body.gameObject());
  wheel.layer = wheelTrigger;
  wheel.AddComponent<SphereCollider>().isTrigger = true;
  auto& wheelProbe = wheel.AddComponent<PhysicsProbe>();
  s.Steps(60);
  EXPECT_NEAR(crate.gameObject().position().y, 0.5f, 0.05f);  // stopped on the water
  EXPECT_LT(body.gameObject().position().y, -1.0f);            // fell through
  EXPECT_EQ(wheelProbe.Count("enter Water"), 1);
}

}  // namespace
}  // namespace vg
