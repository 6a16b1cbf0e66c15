// The world's own algorithms for finding pairs and for pairs with compounds must simulate
// exactly as Bullet's do: bodies of every kind sliding over a floor of merged pieces and into
// each other, one lying across more pieces and one with more parts than a pair holds without
// allocating, two with parts meeting head-on, a car on its wheels with trigger parts, and
// pieces leaving and coming back while bodies rest on them. Same hash at every step, same
// events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsScene.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {

using test::PhysicsProbe;
using test::PhysicsScene;

struct Outcome {
  std::vector<std::uint64_t> hashes;
  std::vector<std::string> heard;
  float plankY = 0, fallerY = 0;
};

Rigidbody& Body(PhysicsScene& s, const char* name, Vector3 at, float mass, Vector3 velocity) {
  GameObject& o = s.engine.CreateObject(name);
  o.SetPosition(at);
  Rigidbody& rb = o.AddComponent<Rigidbody>();
  rb.mass = mass;
  rb.SetVelocity(velocity);
  return rb;
}

void Part(PhysicsScene& s, Rigidbody& body, Vector3 at, Vector3 size, const char* name = "Part") {
  GameObject& o = s.engine.CreateObject(name, &body.gameObject());
  o.SetLocalPosition(at);
  o.AddComponent<BoxCollider>().size = size;
}

Outcome Drive(bool lean) {
  PhysicsScene s;
  s.physics.SetLeanPairs(lean);
  Outcome run;
  s.physics.SetStepObserver([&](std::int64_t, std::uint64_t h) { run.hashes.push_back(h); });
  // A floor of 2 m tiles with a rail along one side, merged into one batch.
  std::vector<GameObject*> tiles;
  for (int x = 0; x < 10; ++x)
    for (int z = 0; z < 6; ++z)
      tiles.push_back(&s.StaticBox("Tile" + std::to_string(x) + "_" + std::to_string(z), {x * 2.0f, 0, z * 2.0f}, {2, 0.5f, 2}));
  s.StaticBox("Rail", {-1.1f, 0.75f, 5}, {0.2f, 1, 12});
  s.Trigger("Gate", {10, 1.5f, 5}, {0.5f, 2, 12});

  // A plank across a dozen tiles (an offset part), a three-part body, a crate, a ball.
  Rigidbody& plank = Body(s, "Plank", {9, 0.8f, 5}, 20, {0.4f, 0, 0.1f});
  Part(s, plank, {0, 0.1f, 0}, {9, 0.3f, 3.2f});
  Rigidbody& parts = Body(s, "Parts", {1, 1.2f, 1}, 10, {3, 0, 1.5f});
  for (float x : {-0.5f, 0.0f, 0.5f}) Part(s, parts, {x, x * 0.2f, 0}, {0.8f, 0.4f, 1.2f});
  // A rack of ten parts, more than a pair holds without allocating.
  Rigidbody& rack = Body(s, "Rack", {14, 1.5f, 2}, 30, {-2, 0, 0.5f});
  for (int i = 0; i < 10; ++i) Part(s, rack, {-1.35f + 0.3f * static_cast<float>(i), 0.05f * static_cast<float>(i % 3), 0}, {0.25f, 0.4f, 1});
  // Two bodies of two parts each, driven into each other across the gate.
  Rigidbody& left = Body(s, "Left", {5, 1.2f, 8.5f}, 15, {4, 0, 0});
  Part(s, left, {-0.3f, 0, 0}, {0.6f, 0.5f, 0.8f}, "LeftShell");
  Part(s, left, {0.35f, 0.1f, 0}, {0.5f, 0.3f, 0.6f}, "LeftShell");
  Rigidbody& right = Body(s, "Right", {15, 1.2f, 8.5f}, 15, {-4, 0, 0});
  Part(s, right, {0.3f, 0, 0}, {0.6f, 0.5f, 0.8f}, "RightShell");
  Part(s, right, {-0.35f, 0.1f, 0}, {0.5f, 0.3f, 0.6f}, "RightShell");
  Rigidbody& crate = s.DynamicBox("Crate", {16, 1.5f, 9}, {0.8f, 0.8f, 0.8f}, 5);
  crate.SetVelocity({-4, 0, -2});
  Rigidbody& ball = s.DynamicSphere("Ball", {0, 2, 8}, 0.45f, 3);
  ball.SetVelocity({5, 0, -1});
  for (Rigidbody* rb : {&plank, &parts, &rack, &left, &right, &crate, &ball}) rb->gameObject().AddComponent<PhysicsProbe>().sink = &run.heard;

  // A car driving over the floor, with a trigger box and trigger spheres at its wheels.
  Rigidbody& car = Body(s, "Car", {2, 1.1f, 3}, 800, {0, 0, 0});
  car.SetCenterOfMass({0, -0.2f, 0});
  Part(s, car, {0, 0.1f, 0}, {1.6f, 0.5f, 3.6f});
  GameObject& feel = s.engine.CreateObject("Feel", &car.gameObject());
  auto& feelBox = feel.AddComponent<BoxCollider>();
  feelBox.size = {1.7f, 0.6f, 3.7f};
  feelBox.isTrigger = true;
  std::vector<WheelCollider*> wheels;
  for (Vector3 p : {Vector3{-0.7f, -0.2f, 1.2f}, {0.7f, -0.2f, 1.2f}, {-0.7f, -0.2f, -1.2f}, {0.7f, -0.2f, -1.2f}}) {
    GameObject& w = s.engine.CreateObject("Wheel", &car.gameObject());
    w.SetLocalPosition(p);
    wheels.push_back(&w.AddComponent<WheelCollider>());
    wheels.back()->radius = 0.3f;
    auto& sphere = w.AddComponent<SphereCollider>();
    sphere.radius = 0.3f;
    sphere.isTrigger = true;
  }
  car.gameObject().AddComponent<PhysicsProbe>().sink = &run.heard;

  for (int step = 0; step < 400; ++step) {
    for (auto* w : wheels) w->motorTorque = step > 20 && step < 200 ? 150.0f : 0.0f;
    wheels[0]->steerAngle = wheels[1]->steerAngle = step > 100 ? 20.0f : 0.0f;
    // The tiles under the plank go while it rests on them, and a row comes back.
    if (step == 150) {
      for (int i = 12; i < 48; ++i) tiles[static_cast<std::size_t>(i)]->SetActive(false);
      plank.WakeUp();  // asleep by now
    }
    if (step == 170)
      for (int i = 12; i < 18; ++i) tiles[static_cast<std::size_t>(i)]->SetActive(true);
    if (step == 149) run.plankY = plank.gameObject().position().y;
    s.Steps(1);
  }
  run.fallerY = plank.gameObject().position().y;
  return run;
}

TEST(LeanPairs, SimulateExactlyAsBulletsOwn) {
  const Outcome bullet = Drive(false), lean = Drive(true);
  ASSERT_EQ(lean.hashes.size(), 400u);
  for (std::size_t i = 0; i < lean.hashes.size(); ++i) ASSERT_EQ(lean.hashes[i], bullet.hashes[i]) << "step " << i;
  EXPECT_EQ(lean.heard, bullet.heard);
  // The run did what it claims: the plank lay on the tiles, then fell through the gap.
  EXPECT_NEAR(lean.plankY, 0.3f, 0.05f);
  EXPECT_LT(lean.fallerY, -2);
  for (const char* e : {"hit Tile0_0", "hit Tile5_3", "enter Gate", "enter Feel", "hit RightShell"})
    EXPECT_NE(std::find(lean.heard.begin(), lean.heard.end(), e), lean.heard.end()) << e;
}

}  // namespace
}  // namespace vg
