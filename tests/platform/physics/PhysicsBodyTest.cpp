// Rigid bodies: kinematic, frozen axes, explosions, teleports, refused values, compounds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PhysicsScene.h"

namespace vg {
namespace {

using test::PhysicsScene;

TEST(PhysicsBody, KinematicBodyStopsMovingAndIsNotPushed) {
  PhysicsScene s;
  Rigidbody& rb = s.DynamicBox("Car", {0, 10, 0});
  s.Steps(10);
  // Ten steps of 0.02 s under gravity drop the box about 0.2 m; the assert proves it was really
  // falling before it is made kinematic.
  ASSERT_LT(rb.gameObject().position().y, 9.9f);
  rb.isKinematic = true;
  s.Steps(1);
  // The pose is read after a step has run with the flag set, so the exact comparison below does
  // not depend on what that first step did.
  const Vector3 held = rb.gameObject().position();
  Rigidbody& hitter = s.DynamicSphere("Ball", held + Vector3{0, 3, 0});
  // This is 2 s, in which a free fall covers about 20 m, so a ball that is still above the box
  // must have been stopped by it.
  s.Steps(100);
  EXPECT_EQ(rb.gameObject().position(), held);
  EXPECT_EQ(rb.velocity(), Vector3::zero());
  EXPECT_GT(hitter.gameObject().position().y, held.y + 0.9f);  // landed on it
  rb.isKinematic = false;
  s.Steps(10);
  EXPECT_LT(rb.gameObject().position().y, held.y - 0.01f);  // falls again
}

TEST(PhysicsBody, ForceModesChangeVelocityByTheirOwnRule) {
  struct Case {
    ForceMode mode;
    float expected;  // Δv along x after one step, for 10 on a 2 kg body
  };
  // The mass of 2 kg and the 0.02 s step make all four results differ (0.1, 0.2, 5 and 10), so a
  // mode handled by another mode's rule fails.
  const Case cases[] = {{ForceMode::Force, 10 / 2.0f * 0.02f},
                        {ForceMode::Acceleration, 10 * 0.02f},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.mode));
    PhysicsScene s;
    Rigidbody& rb = s.DynamicSphere("Ball", {0, 0, 0}, 0.5f, 2);
    rb.useGravity = false;
    s.Steps(1);
    rb.AddForce({10, 0, 0}, k.mode);
    s.Steps(1);
    EXPECT_NEAR(rb.velocity().x, k.expected, 1e-4f);
  }
}

TEST(PhysicsBody, DragScalesVelocityEachStepAndAngularSpeedIsCapped) {
  for (float drag : {0.0f, 1.0f, 5.0f, 60.0f}) {
    SCOPED_TRACE(drag);
    PhysicsScene s;
    Rigidbody& rb = s.DynamicSphere("Ball", {0, 0, 0}, 0.5f, 1);
    rb.useGravity = false;
    rb.drag = drag;
    s.Steps(1);
    rb.SetVelocity({10, 0, 0});
    s.Steps(1);
    // The factor is 1 - drag * 0.02 and stops at zero: drag 5 leaves 9 of 10 m/s, while drag 60
    // would give -0.2 and must stop the ball, not turn it back.
    EXPECT_NEAR(rb.velocity().x, 10 * std::max(0.0f, 1 - drag * 0.02f), 1e-3f);
  }
  PhysicsScene s;
  Rigidbody& rb = s.DynamicSphere("Wheel", {0, 0, 0}, 0.5f, 1);
  rb.useGravity = false;
  // Without angular drag the cap alone has to bring 50 down to 3.
  rb.angularDrag = 0;
  rb.maxAngularVelocity = 3;
  s.Steps(1);
  rb.SetAngularVelocity({0, 50, 0});
  s.Steps(1);
  EXPECT_NEAR(rb.angularVelocity().magnitude(), 3, 1e-3f);
}

TEST(PhysicsBody, FrozenAxesStayFrozen) {
  PhysicsScene s;
  Rigidbody& rb = s.DynamicBox("Box", {0, 5, 0});
  rb.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                   RigidbodyConstraints::FreezeRotation;
  s.Steps(1);
  // The push and the twist also act along the frozen axes, and the position checks are exact, so
  // even a tiny drift in x or z fails.
  rb.AddForce({100, 0, 100}, ForceMode::Impulse);
  rb.AddTorque({50, 50, 50}, ForceMode::Impulse);
  s.Steps(20);
  EXPECT_EQ(rb.gameObject().position().x, 0.0f);
  EXPECT_EQ(rb.gameObject().position().z, 0.0f);
  EXPECT_LT(rb.gameObject().position().y, 5.0f);  // y is free
  EXPECT_TRUE(SameRotation(rb.gameObject().rotation(), Quaternion::identity()));
}

TEST(PhysicsBody, ExplosionPushesAwayWithFalloffAndSparesBodiesOutsideItsRadius) {
  PhysicsScene s;
  // Weightless spheres at 2, 4 and 12 m from the centre, along different directions.
  Rigidbody& near = s.DynamicSphere("Near", {2, 0, 0}, 0.5f, 2);
  Rigidbody& far = s.DynamicSphere("Far", {0, 0, -4}, 0.5f, 2);
  Rigidbody& outside = s.DynamicSphere("Outside", {12, 0, 0}, 0.5f, 2);
  for (Rigidbody* rb : {&near, &far, &outside}) rb->useGravity = false;
  s.Steps(1);
  // The velocities are checked straight after this call with no step between, so an impulse has to
  // show in velocity() at once.
  for (Rigidbody* rb : {&near, &far, &outside}) rb->AddExplosionForce(100, {0, 0, 0}, 10, 0, ForceMode::Impulse);
  // Impulse J = F (1 - d/R), d from the centre to the nearest surface point; Δv = J/m.
  EXPECT_NEAR(near.velocity().x, 100 * (1 - 1.5f / 10) / 2, 1e-3f);
  // The sphere's surface is 4 - 0.5 = 3.5 m away, so J = 100 * 0.65 = 65 and the 2 kg body gets
  // 32.5 m/s along -z.
  EXPECT_NEAR(far.velocity().z, -100 * (1 - 3.5f / 10) / 2, 1e-3f);
  EXPECT_NEAR(near.velocity().y, 0, 1e-4f);
  // Its nearest surface point is 11.5 m away, beyond the radius of 10, so it must get exactly
  // nothing, not a small or negative push.
  EXPECT_EQ(outside.velocity(), Vector3::zero());
  // The upwards modifier lowers the centre for the direction only: the push tilts up.
  Rigidbody& lifted = s.DynamicSphere("Lifted", {-2, 0, 0}, 0.5f, 2);
  lifted.useGravity = false;
  s.Steps(1);
  // A modifier of 2 puts the centre at (0, -2, 0) for the direction, so a body at (-2, 0, 0) is
  // pushed towards both -x and +y; the checks look at the signs alone.
  lifted.AddExplosionForce(100, {0, 0, 0}, 10, 2, ForceMode::Impulse);
  EXPECT_GT(lifted.velocity().y, 0.0f);
  EXPECT_LT(lifted.velocity().x, 0.0f);
}

TEST(PhysicsBody, FastSmallBodiesDoNotPassAThinDeck) {
  // In one 0.02 s step these speeds cover 0.2, 0.6 and 2.4 m. At the higher two, a test of the
  // poses at each step's end could find the ball above the 0.2 m deck and then already below it.
  for (float speed : {10.0f, 30.0f, 120.0f}) {
    SCOPED_TRACE(speed);
    PhysicsScene s;
    s.StaticBox("Deck", {0, 0, 0}, {10, 0.2f, 10});
    Rigidbody& bit = s.DynamicSphere("Bolt", {0, 3, 0}, 0.1f, 1);
    bit.SetVelocity({0, -speed, 0});
    s.Steps(60);
    // Rest height is the deck's top at 0.1 plus the ball's radius of 0.1.
    EXPECT_NEAR(bit.gameObject().position().y, 0.2f, 0.02f);
  }
}

TEST(PhysicsBody, ImpulseWakesASleepingBody) {
  PhysicsScene s;
  s.StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody& rb = s.DynamicBox("Crate", {0, 0.5f, 0}, Vector3::one(), 1);
  s.Steps(200);
  // Without this assert the test could pass on a crate that never slept, and waking would go
  // untested.
  ASSERT_TRUE(rb.IsSleeping());
  rb.AddForce({0, 5, 0}, ForceMode::VelocityChange);
  s.Steps(5);
  // Starting at 5 m/s and slowed by gravity, the crate climbs about 0.44 m in five steps, from 0.5
  // to roughly 0.94.
  EXPECT_GT(rb.gameObject().position().y, 0.8f);
}

TEST(PhysicsBody, TeleportKeepsVelocityAndMovesChildren) {
  PhysicsScene s;
  Rigidbody& rb = s.DynamicBox("Car", {0, 50, 0});
  GameObject& child = s.engine.CreateObject("Trigger", &rb.gameObject());
  child.SetLocalPosition({0, 0, 2});
  s.Steps(10);
  const float vy = rb.velocity().y;
  rb.gameObject().SetPosition({100, 50, 0});
  // Checked before the next step, so the teleport itself must leave the velocity untouched; the
  // step after it then adds gravity's share.
  EXPECT_EQ(rb.velocity().y, vy);
  s.Steps(1);
  EXPECT_NEAR(rb.gameObject().position().x, 100, 1e-3f);
  // The child's local offset is along z alone, so its world x must equal the body's.
  EXPECT_NEAR(child.position().x, 100, 1e-3f);
  EXPECT_LT(rb.velocity().y, vy);  // still falling, faster
}

TEST(PhysicsBody, BadValuesAreRefusedWithAWarningNamingTheObject) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    // Serves as the trace label and also as text the warning must contain, so a change to the
    // warning's wording has to be matched here.
    const char* name;
    std::function<void(Rigidbody&)> apply;
  };
  const Case cases[] = {
      {"velocity", [&](Rigidbody& rb) { rb.SetVelocity({nan, 0, 0}); }},
      {"angularVelocity", [&](Rigidbody& rb) { rb.SetAngularVelocity({0, inf, 0}); }},
      {"force", [&](Rigidbody& rb) { rb.AddForce({0, -inf, 0}); }},
      {"force position", [&](Rigidbody& rb) { rb.AddForceAtPosition({1, 0, 0}, {nan, 0, 0}); }},
      {"torque", [&](Rigidbody& rb) { rb.AddRelativeTorque({nan, 0, 0}); }},
      {"explosion", [&](Rigidbody& rb) { rb.AddExplosionForce(nan, {}, 5); }},
      {"position", [&](Rigidbody& rb) { rb.gameObject().SetPosition({0, nan, 0}); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    PhysicsScene s;
    Rigidbody& rb = s.DynamicBox("Crate 7", {0, 5, 0});
    s.Steps(1);
    k.apply(rb);
    // A step runs after the bad call so that a value which had slipped through would reach the
    // pose and velocity checked below.
    s.Steps(1);
    const Vector3 p = rb.gameObject().position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_TRUE(std::isfinite(rb.velocity().magnitude()));
    bool named = false;
    // Other log entries are allowed; one warning holding both the quoted object name and the
    // case's name is enough.
    for (const auto& e : s.engine.log().entries())
      named |= e.level == LogLevel::Warning && e.message.find("'Crate 7'") != std::string::npos &&
               e.message.find(k.name) != std::string::npos;
    EXPECT_TRUE(named);
  }
}

TEST(PhysicsBody, ZeroOrNegativeMassMakesTheBodyStaticWithAWarning) {
  for (float mass : {0.0f, -3.0f}) {
    PhysicsScene s;
    Rigidbody& rb = s.DynamicBox("Plank", {0, 5, 0}, Vector3::one(), mass);
    s.Steps(20);
    // Gravity is left on, so an exact 5.0 after 20 steps shows that the body does not move at all.
    EXPECT_EQ(rb.gameObject().position().y, 5.0f);
    // The count must be one after 20 steps, so the warning may not repeat each step.
    // std::to_string writes six decimals, so the message has to read "mass 0.000000" or "mass
    // -3.000000".
    EXPECT_EQ(s.engine.log().Count("Physics: 'Plank': mass " + std::to_string(mass) +
                                   " is not a positive number; the body is static"),
              1u);
  }
}

TEST(PhysicsBody, CompoundOfChildCollidersMovesAsOne) {
  PhysicsScene s;
  s.StaticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  GameObject& car = s.engine.CreateObject("Car");
  car.SetPosition({0, 2, 0});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.mass = 100;
  // The parts carry colliders but no Rigidbody, and the car has a Rigidbody but no collider, so it
  // can rest on the ground only through its children's shapes.
  for (float x : {-1.5f, 1.5f}) {
    GameObject& part = s.engine.CreateObject("Part", &car);
    part.SetLocalPosition({x, 0, 0});
    part.AddComponent<BoxCollider>().size = {1, 1, 1};
  }
  s.Steps(100);
  EXPECT_NEAR(car.position().y, 0.5f, 0.05f);  // both parts rest on the ground
  // Equal parts at -1.5 and 1.5 balance, which puts the centre of mass at x = 0 and lets the car
  // land without tipping.
  EXPECT_NEAR(rb.centerOfMass().x, 0.0f, 1e-4f);
  EXPECT_TRUE(SameRotation(car.rotation(), Quaternion::identity(), 1e-3f));
}

}  // namespace
}  // namespace vg
