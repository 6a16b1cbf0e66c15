// Wheel colliders on a four-wheel test chassis: rest, wheelspin, cornering, air, braking,
// free rolling; and the friction curve's shape.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {

using test::PhysicsScene;

constexpr float kMass = 1000;
constexpr float kRadius = 0.35f;

// A car with its body on the root, its box shell on one child and each wheel on a child of its
// own. Wheels 0 and 1 are the front pair (z = 1.3) and 2 and 3 the rear; even ones sit at negative
// x. The ground box is 1 thick and centred at y = -0.5, so its top lies at y = 0, and the default
// height of 0.9 puts the wheel mounts at 0.8.
struct Chassis {
  PhysicsScene s;
  Rigidbody* body;
  std::array<WheelCollider*, 4> wheels{};

  explicit Chassis(float height = 0.9f) {
    s.StaticBox("Ground", {0, -0.5f, 0}, {2000, 1, 2000}, "Land");
    GameObject& car = s.engine.CreateObject("Car");
    car.SetPosition({0, height, 0});
    body = &car.AddComponent<Rigidbody>();
    body->mass = kMass;
    GameObject& shell = s.engine.CreateObject("Shell", &car);
    shell.AddComponent<BoxCollider>().size = {1.8f, 0.5f, 4};
    body->SetCenterOfMass({0, -0.1f, 0});
    const Vector3 corners[4] = {{-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      GameObject& w = s.engine.CreateObject("Wheel" + std::to_string(i), &car);
      w.SetLocalPosition(corners[i]);
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = kRadius;
      wheels[static_cast<std::size_t>(i)] = &wc;
    }
  }
  // Drives and brakes all four wheels alike. The brake falls back to 0, so a call with the motor
  // torque alone also releases the brakes.
  void Torque(float motor, float brake = 0) {
    for (auto* w : wheels) w->motorTorque = motor, w->brakeTorque = brake;
  }
  void Steer(float degrees) { wheels[0]->steerAngle = wheels[1]->steerAngle = degrees; }
  float Speed() const { return body->velocity().magnitude(); }
};

TEST(WheelCollider, RestsAtTheTargetCompressionCarryingItsWeight) {
  Chassis c;
  // Three seconds for the drop onto the springs to die out before anything is measured.
  c.s.Steps(150);
  float force = 0;
  for (auto* w : c.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    force += hit.force;
    Vector3 centre;
    Quaternion spin;
    w->GetWorldPose(centre, spin);
    // The wheel's centre hangs below its mount by the suspension distance less the compression, so
    // subtracting the measured drop gives the compression. With a travel of 0.3, for instance, a
    // drop of 0.15 would mean half compressed.
    const float compression = w->suspensionDistance - (w->gameObject().position().y - centre.y);
    EXPECT_NEAR(compression, 0.5f * w->suspensionDistance, 0.01f);
    EXPECT_NEAR(hit.forwardSlip, 0, 1e-3f);
  }
  // The four contact forces together must balance the weight, 1000 * 9.81 = 9810, to within one
  // percent.
  EXPECT_NEAR(force, kMass * 9.81f, kMass * 9.81f * 0.01f);
  EXPECT_LT(c.Speed(), 0.01f);
}

TEST(WheelCollider, FullTorqueFromRestSpinsTheWheels) {
  Chassis c;
  c.s.Steps(100);
  c.Torque(3000);
  float maxSlip = 0;
  for (int i = 0; i < 50; ++i) {
    c.s.Steps(1);
    WheelHit hit;
    // Steps where the wheel has left the ground are skipped, as there is no contact slip to read.
    if (c.wheels[2]->GetGroundHit(hit)) maxSlip = std::max(maxSlip, hit.forwardSlip);
  }
  EXPECT_GT(maxSlip, 0.5f);
  EXPECT_GT(c.body->velocity().z, 1.0f);  // and the car moves forward
}

// Under plain throttle the slip settles on one side: skid marks need no flicker filter.
TEST(WheelCollider, SteadyThrottleKeepsItsSlipSign) {
  Chassis c;
  c.s.Steps(100);
  c.Torque(300);
  int flips = 0;
  float last = 0;
  float maxSlip = 0;
  for (int i = 0; i < 150; ++i) {
    c.s.Steps(1);
    WheelHit hit;
    ASSERT_TRUE(c.wheels[2]->GetGroundHit(hit));
    // A negative product means the sign changed since the last nonzero slip. Zeros never replace
    // last, so a run of 0.1, 0, -0.1 still counts as one flip.
    if (hit.forwardSlip * last < 0) ++flips;
    if (hit.forwardSlip != 0) last = hit.forwardSlip;
    // Slip is only judged above 2 m/s, which leaves out the pull-away from rest.
    if (c.Speed() > 2) maxSlip = std::max(maxSlip, std::fabs(hit.forwardSlip));
  }
  EXPECT_LE(flips, 2);
  EXPECT_LT(maxSlip, 0.2f);  // once rolling, no skid sound under plain throttle
  EXPECT_GT(c.body->velocity().z, 2.0f);
}

TEST(WheelCollider, HardTurnSlidesSideways) {
  Chassis c;
  c.s.Steps(100);
  c.body->SetVelocity({0, 0, 20});
  c.s.Steps(25);  // the wheels roll up to speed
  c.Steer(35);
  float maxSlip = 0;
  float yaw = 0;
  for (int i = 0; i < 50; ++i) {
    c.s.Steps(1);
    WheelHit hit;
    if (c.wheels[0]->GetGroundHit(hit)) maxSlip = std::max(maxSlip, std::fabs(hit.sidewaysSlip));
    // A plain sum of the yaw rate, not scaled by the time step, because only its sign is tested.
    yaw += c.body->angularVelocity().y;
  }
  EXPECT_GT(maxSlip, 0.25f);
  EXPECT_GT(yaw, 0.0f);  // a right steer turns right (positive about up)
}

TEST(WheelCollider, InTheAirEverySlipIsZero) {
  // From a height of 30, ten steps (0.2 s) fall only about 0.2 m, so no wheel gets near the
  // ground.
  Chassis c(30);
  c.Torque(500);
  c.Steer(20);
  c.s.Steps(10);
  for (auto* w : c.wheels) {
    WheelHit hit;
    // A nonzero value put in beforehand, so the check for 0 below proves that a miss clears the
    // hit rather than leaving it untouched.
    hit.force = 1;
    EXPECT_FALSE(w->isGrounded());
    EXPECT_FALSE(w->GetGroundHit(hit));
    EXPECT_EQ(hit.forwardSlip, 0);
    EXPECT_EQ(hit.sidewaysSlip, 0);
    EXPECT_EQ(hit.force, 0);
    EXPECT_EQ(hit.normal, Vector3::zero());
    EXPECT_GT(w->rpm(), 0);  // the driven wheel spins up freely
  }
}

TEST(WheelCollider, BrakeTorqueBringsTheCarToRest) {
  Chassis c;
  c.s.Steps(100);
  c.body->SetVelocity({0, 0, 15});
  c.s.Steps(25);
  c.Torque(0, 4000);
  bool locked = false;
  for (int i = 0; i < 300; ++i) {
    c.s.Steps(1);
    WheelHit hit;
    // Forward slip is negative when the rim turns slower than the road passes. One step close to
    // -1 on this front wheel is enough to show that it locked.
    if (c.wheels[0]->GetGroundHit(hit) && hit.forwardSlip < -0.9f) locked = true;
  }
  EXPECT_TRUE(locked);
  EXPECT_LT(c.Speed(), 0.05f);
  // Taken once the car has stopped; five more seconds under the brake may then move it by less
  // than a centimetre.
  const Vector3 parked = c.body->gameObject().position();
  c.s.Steps(250);
  EXPECT_LT(Vector3::Distance(parked, c.body->gameObject().position()), 0.01f);
}

TEST(WheelCollider, BrakedCarHoldsOnASlope) {
  Chassis c;
  // The box turns about its centre, half a unit below the surface, so the ground under the car
  // stays almost at y = 0. It is tilted before the first step, and the car settles straight onto
  // the slope.
  c.s.engine.Find("Ground")->SetRotation(Quaternion::AngleAxis(5, Vector3::right()));  // falls away towards +z
  c.Torque(0, 2000);
  c.s.Steps(100);
  const Vector3 parked = c.body->gameObject().position();
  // Unbraked, gravity would pull along the slope with about 9.81 * sin 5° = 0.86 m/s², so ten
  // seconds would show any failure to hold.
  c.s.Steps(500);
  EXPECT_LT(Vector3::Distance(parked, c.body->gameObject().position()), 0.01f);
}

TEST(WheelCollider, FreeRollingWheelShowsNoSlipAndItsSpeedInRpm) {
  Chassis c;
  c.s.Steps(100);
  c.body->SetVelocity({0, 0, 20});
  c.s.Steps(25);
  // Read after the rolling-up phase, since the body need not still be at the 20 it was given; the
  // rpm below must match the present speed.
  const float v = c.body->velocity().z;
  ASSERT_GT(v, 15);
  for (auto* w : c.wheels) {
    WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    EXPECT_LT(std::fabs(hit.forwardSlip), 0.01f);
    EXPECT_LT(std::fabs(hit.sidewaysSlip), 0.01f);
    // Speed over circumference, times 60: at 20 m/s a wheel of radius 0.35 turns at about 546 rpm.
    EXPECT_NEAR(w->rpm(), 60 * v / (2 * std::numbers::pi_v<float> * kRadius), 0.01f * w->rpm());
  }
}

TEST(WheelCollider, EachWheelFindsGroundByItsOwnLayerAndPassesThroughTriggers) {
  // A body's wheel rays are cast together, each with its own layer's row: a wheel on a layer
  // that ignores the ground's finds none while its neighbours stand on it, and a trigger
  // under the wheels is no ground.
  Chassis c;
  // The ground keeps the default layer 0, so only the wheel moved to layer 9 loses it. Both are
  // set before the first step.
  c.s.engine.layers().SetCollides(9, 0, false);
  c.wheels[0]->gameObject().layer = 9;
  // Fills y from 0.1 to 0.3, between the wheel mounts and the ground, so a downward ray meets it
  // before the ground and would stop there if triggers counted.
  c.s.Trigger("Puddle", {0, 0.2f, 0}, {10, 0.2f, 10});
  c.s.Steps(15);  // down on three wheels, before it tips onto the fourth corner
  WheelHit hit;
  EXPECT_FALSE(c.wheels[0]->GetGroundHit(hit));
  for (std::size_t i = 1; i < 4; ++i) {
    SCOPED_TRACE("wheel " + std::to_string(i));
    ASSERT_TRUE(c.wheels[i]->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name, "Ground");
  }
}

TEST(WheelCollider, FrictionCurveRisesToTheExtremumAndSettlesOnTheAsymptote) {
  const WheelFrictionCurve f = WheelFrictionCurve::Forward();
  EXPECT_EQ(f.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(f.Evaluate(f.extremumSlip), f.extremumValue);
  EXPECT_FLOAT_EQ(f.Evaluate(f.asymptoteSlip), f.asymptoteValue);
  EXPECT_FLOAT_EQ(f.Evaluate(10), f.asymptoteValue);
  // The curve goes by the size of the slip: a negative slip gives the same positive value, and the
  // direction of the force is not part of the result.
  EXPECT_FLOAT_EQ(f.Evaluate(-f.extremumSlip), f.extremumValue);
  // Samples the rising part in steps of 0.01, each strictly above the one before, so a flat or
  // dipping stretch fails.
  for (float s = 0.01f; s < f.extremumSlip; s += 0.01f) EXPECT_LT(f.Evaluate(s - 0.01f), f.Evaluate(s));
  WheelFrictionCurve stiff = f;
  stiff.stiffness = 2;
  EXPECT_FLOAT_EQ(stiff.Evaluate(0.2f), 2 * f.Evaluate(0.2f));
}

}  // namespace
}  // namespace vg
