// The character controller's Move (walls, steps, slopes, ground) and the configurable
// joint holding a trailer.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsScene.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"

namespace vg {
namespace {

using test::PhysicsScene;

struct Walker {
  PhysicsScene s;
  CharacterController* cc;
  Walker() {
    s.StaticBox("Ground", {0, -0.5f, 0}, {100, 1, 100});
    GameObject& o = s.engine.CreateObject("Figure");
    o.SetPosition({0, 1.0f, 0});  // capsule of height 2 standing on the ground
    cc = &o.AddComponent<CharacterController>();
    s.Steps(1);
  }
  Vector3 pos() const { return cc->gameObject().position(); }
  void Walk(Vector3 perStep, int steps) {
    for (int i = 0; i < steps; ++i) {
      cc->Move(perStep + Vector3{0, -0.2f, 0});  // with a little gravity, as callers do
      s.Steps(1);
    }
  }
};

TEST(CharacterController, StandsOnTheGroundAndWalksFreely) {
  Walker w;
  w.Walk({0.1f, 0, 0}, 20);
  EXPECT_NEAR(w.pos().x, 2.0f, 0.01f);
  EXPECT_NEAR(w.pos().y, 1.0f, 0.1f);
  EXPECT_TRUE(w.cc->isGrounded());
}

TEST(CharacterController, StopsAtAWallAndSlidesAlongIt) {
  Walker w;
  w.s.StaticBox("Wall", {3, 2, 0}, {1, 4, 20});
  w.Walk({0.1f, 0, 0.05f}, 50);
  EXPECT_LT(w.pos().x, 2.5f - 0.5f + 0.01f);  // radius 0.5 short of the wall's face at 2.5
  EXPECT_GT(w.pos().x, 1.8f);
  EXPECT_NEAR(w.pos().z, 2.5f, 0.1f);  // slid along
  EXPECT_TRUE(HasFlag(w.cc->collisionFlags(), CollisionFlags::Sides));
}

TEST(CharacterController, ClimbsAStepButNotAWall) {
  Walker w;
  w.s.StaticBox("Kerb", {3, 0.1f, 0}, {2, 0.2f, 20});     // 0.2 high: under stepOffset 0.3
  w.s.StaticBox("Ledge", {3, 0.3f, 10}, {2, 0.6f, 2});    // 0.6 high: a wall
  w.Walk({0.1f, 0, 0}, 35);
  EXPECT_GT(w.pos().x, 3.0f);
  EXPECT_NEAR(w.pos().y, 1.2f, 0.1f);
  w.cc->gameObject().SetPosition({0, 1, 10});
  w.Walk({0.1f, 0, 0}, 35);
  EXPECT_LT(w.pos().x, 1.6f);
}

TEST(CharacterController, WalksUpAGentleSlopeNotASteepOne) {
  for (float degrees : {20.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    Walker w;
    GameObject& ramp = w.s.StaticBox("Ramp", {6, 0, 0}, {8, 0.2f, 4});
    ramp.SetRotation(Quaternion::AngleAxis(degrees, Vector3::forward()));  // rises towards +x
    w.Walk({0.1f, 0, 0}, 100);
    if (degrees < 45)
      EXPECT_GT(w.pos().y, 2.0f);
    else
      EXPECT_LT(w.pos().y, 1.5f);
  }
}

TEST(ConfigurableJoint, TrailerFollowsTheTruckAndYawsFreely) {
  PhysicsScene s;
  s.StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 400});
  Rigidbody& truck = s.DynamicBox("Truck", {0, 0.6f, 0}, {2, 1, 4}, 2000);
  Rigidbody& trailer = s.DynamicBox("Trailer", {0, 0.6f, -4.5f}, {2, 1, 4}, 1000);
  ConfigurableJoint& j = trailer.gameObject().AddComponent<ConfigurableJoint>();
  j.connectedBody = &truck;
  j.anchor = {0, 0, 2.25f};  // the hitch, between the two
  j.angularXMotion = ConfigurableJointMotion::Limited;
  j.angularZMotion = ConfigurableJointMotion::Limited;
  s.Steps(20);
  // Drag the truck forward and round to the right.
  for (int i = 0; i < 150; ++i) {
    truck.SetVelocity(truck.gameObject().forward() * 5);
    truck.SetAngularVelocity({0, 0.5f, 0});
    s.Steps(1);
  }
  const Vector3 hitchOnTruck = truck.gameObject().TransformPoint({0, 0, -2.25f});
  const Vector3 hitchOnTrailer = trailer.gameObject().TransformPoint({0, 0, 2.25f});
  EXPECT_LT(Vector3::Distance(hitchOnTruck, hitchOnTrailer), 0.1f);
  EXPECT_GT(truck.gameObject().position().magnitude(), 5.0f);
  // The trailer swung round with the truck.
  EXPECT_GT(Vector3::Dot(trailer.gameObject().forward(), truck.gameObject().forward()), 0.5f);
  EXPECT_GT(std::fabs(trailer.gameObject().eulerAngles().y - 0), 10.0f);
}

}  // namespace
}  // namespace vg
