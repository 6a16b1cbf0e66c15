// One physics step of a level-sized scene: a track of 300 static boxes, N four-wheel cars
// driving circles and 20 crates, at 1, 6 and 24 cars; against Bullet alone stepping the same
// rigid bodies (the baseline) and the engine frame without physics. Reports simulated seconds per wall second and heap
// allocations per steady-state step (ours and Bullet's).
#include <benchmark/benchmark.h>

#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {

std::atomic<std::uint64_t> gBulletAllocations{0};
void* CountedAlloc(std::size_t size) {
  gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size);
}
void CountedFree(void* p) { std::free(p); }

class Driver : public Component {
 public:
  std::vector<WheelCollider*> wheels;
  float steer = 0;
  void FixedUpdate() override {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = i >= 2 ? 350.0f : 0.0f;
      if (i < 2) wheels[i]->steerAngle = steer;
    }
  }
};

void BuildLevel(Engine& engine, int cars) {
  // Track: 20 x 15 tiles of 20 m, slightly uneven so that pairs change as cars cross them.
  for (int i = 0; i < 300; ++i) {
    GameObject& tile = engine.CreateObject("Tile");
    const float x = static_cast<float>(i % 20) * 20 - 200, z = static_cast<float>(i / 20) * 20 - 150;
    tile.SetPosition({x, -0.5f + 0.01f * static_cast<float>(i % 3), z});
    tile.AddComponent<BoxCollider>().size = {20, 1, 20};
  }
  for (int c = 0; c < cars; ++c) {
    GameObject& car = engine.CreateObject("Car");
    car.SetPosition({static_cast<float>(c % 6) * 40 - 100, 1, static_cast<float>(c / 6) * 40 - 60});
    Rigidbody& rb = car.AddComponent<Rigidbody>();
    rb.mass = 1200;
    rb.SetCenterOfMass({0, -0.3f, 0});
    GameObject& shell = engine.CreateObject("Shell", &car);
    shell.AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
    Driver& d = car.AddComponent<Driver>();
    d.steer = 12 + static_cast<float>(c % 3) * 4;
    for (Vector3 p : {Vector3{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}}) {
      GameObject& w = engine.CreateObject("Wheel", &car);
      w.SetLocalPosition(p);
      WheelCollider& wc = w.AddComponent<WheelCollider>();
      wc.radius = 0.35f;
      d.wheels.push_back(&wc);
    }
  }
  for (int i = 0; i < 20; ++i) {
    GameObject& crate = engine.CreateObject("Crate");
    crate.SetPosition({static_cast<float>(i % 5) * 3 + 60, 0.5f + static_cast<float>(i / 5) * 1.01f, 60});
    crate.AddComponent<BoxCollider>().size = {1, 1, 1};
    crate.AddComponent<Rigidbody>().mass = 20;
  }
}

void RunLevel(benchmark::State& state, bool physics) {
  btAlignedAllocSetCustom(CountedAlloc, CountedFree);
  Engine engine;
  if (physics) engine.AddModule<PhysicsModule>(engine);
  BuildLevel(engine, static_cast<int>(state.range(0)));
  for (int i = 0; i < 1500; ++i) engine.RunFrame(0.02);  // 30 s: cars round their circles, crates settle
  const std::uint64_t ours = bench::AllocationCount(), bullet = gBulletAllocations.load();
  std::int64_t steps = 0;
  for (auto _ : state) {
    engine.RunFrame(0.02);  // exactly one fixed step
    ++steps;
  }
  const double n = static_cast<double>(steps);
  state.counters["allocs_per_step"] = static_cast<double>(bench::AllocationCount() - ours) / n;
  state.counters["bullet_allocs_per_step"] = static_cast<double>(gBulletAllocations.load() - bullet) / n;
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(0.02 * n, benchmark::Counter::kIsRate);
  btAlignedAllocSetCustom(nullptr, nullptr);
}

void BM_PhysicsLevelStep(benchmark::State& state) { RunLevel(state, true); }
BENCHMARK(BM_PhysicsLevelStep)->Arg(1)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

// Baseline: Bullet alone, at its best, with the same track and crates and each car as a bare
// box resting on the track (no engine, no wheels, no events): what the rigid part costs.
void BM_BulletAloneStep(benchmark::State& state) {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81f, 0});
  world.setForceUpdateAllAabbs(false);
  btBoxShape tile({10, 0.5f, 10}), shell({0.9f, 0.3f, 2.1f}), crate({0.5f, 0.5f, 0.5f});
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  const auto add = [&](btCollisionShape* shape, float mass, btVector3 at, bool awake = false) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
    ci.m_startWorldTransform.setOrigin(at);
    bodies.push_back(std::make_unique<btRigidBody>(ci));
    if (awake) bodies.back()->setActivationState(DISABLE_DEACTIVATION);  // cars never sleep; crates may
    world.addRigidBody(bodies.back().get());
  };
  for (int i = 0; i < 300; ++i)
    add(&tile, 0, {static_cast<float>(i % 20) * 20 - 200, -0.5f + 0.01f * static_cast<float>(i % 3), static_cast<float>(i / 20) * 20 - 150});
  for (int c = 0; c < state.range(0); ++c)
    add(&shell, 1200, {static_cast<float>(c % 6) * 40 - 100, 0.3f, static_cast<float>(c / 6) * 40 - 60}, true);
  for (int i = 0; i < 20; ++i)
    add(&crate, 20, {static_cast<float>(i % 5) * 3 + 60, 0.5f + static_cast<float>(i / 5) * 1.01f, 60});
  for (int i = 0; i < 1500; ++i) world.stepSimulation(0.02f, 0);
  std::int64_t steps = 0;
  for (auto _ : state) {
    world.stepSimulation(0.02f, 0);
    ++steps;
  }
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(0.02 * static_cast<double>(steps), benchmark::Counter::kIsRate);
  for (auto& b : bodies) world.removeRigidBody(b.get());
}
BENCHMARK(BM_BulletAloneStep)->Arg(1)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

// The same objects and components, the same engine frame, no physics module.
void BM_LevelFrameWithoutPhysics(benchmark::State& state) { RunLevel(state, false); }
BENCHMARK(BM_LevelFrameWithoutPhysics)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
