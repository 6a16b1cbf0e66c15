// The same scene and inputs give the same state hash at every step; the step count follows
// the time scale.
#include <gtest/gtest.h>

#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {

using test::PhysicsScene;

// A stack of crates, a driven and steered chassis, a ball through a trigger; `nudge` moves
// one crate by a millimetre.
std::vector<std::uint64_t> RunScene(float nudge = 0) {
  PhysicsScene s;
  std::vector<std::uint64_t> hashes;
  s.physics.SetStepObserver([&](std::int64_t, std::uint64_t h) { hashes.push_back(h); });
  s.StaticBox("Ground", {0, -0.5f, 0}, {200, 1, 200});
  s.Trigger("Gate", {0, 1, 10}, {4, 4, 1});
  for (int i = 0; i < 8; ++i) s.DynamicBox("Crate", {5 + (i == 3 ? nudge : 0), 0.5f + i * 1.01f, 0});
  Rigidbody& ball = s.DynamicSphere("Ball", {0, 1, 0});
  ball.SetVelocity({0, 0, 8});
  GameObject& car = s.engine.CreateObject("Car");
  car.SetPosition({-10, 1, 0});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.mass = 800;
  s.engine.CreateObject("Shell", &car).AddComponent<BoxCollider>().size = {1.8f, 0.5f, 4};
  std::vector<WheelCollider*> wheels;
  for (Vector3 p : {Vector3{-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}}) {
    GameObject& w = s.engine.CreateObject("Wheel", &car);
    w.SetLocalPosition(p);
    wheels.push_back(&w.AddComponent<WheelCollider>());
  }
  for (int i = 0; i < 300; ++i) {
    for (auto* w : wheels) w->motorTorque = i > 50 ? 400.0f : 0.0f;
    wheels[0]->steerAngle = wheels[1]->steerAngle = i > 150 ? 25.0f : 0.0f;
    s.Steps(1);
  }
  return hashes;
}

TEST(PhysicsDeterminism, TwoRunsGiveTheSameHashAtEveryStep) {
  const auto a = RunScene();
  const auto b = RunScene();
  ASSERT_EQ(a.size(), 300u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a[10], a[11]);  // the hash follows the state
  const auto c = RunScene(0.001f);
  EXPECT_NE(a.back(), c.back());
}

TEST(PhysicsDeterminism, TimeScaleSetsTheNumberOfSteps) {
  for (float scale : {1.0f, 0.5f, 0.001f}) {
    SCOPED_TRACE(scale);
    PhysicsScene s;
    s.engine.SetTimeScale(scale);
    for (int i = 0; i < 2000; ++i) s.engine.RunFrame(0.02);
    EXPECT_NEAR(static_cast<double>(s.physics.stats().steps), 2000.0 * scale, 1.0);
  }
}

}  // namespace
}  // namespace vg
