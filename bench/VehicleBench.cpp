// One car's own step (its controller: drive logic, wheel commands, body forces) against its
// share of a level-sized physics step: 300 static track boxes, 6 cars driving and 20 loose
// crates, the whole frame divided by the 6 cars. Both are timed in the same run; the
// "share" counter is controller time / per-car share (the goal is at most 0.1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "AllocationCounter.h"
#include "content/ContentLoader.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/Vehicles.h"

namespace vg {
namespace {

constexpr float kStep = 0.02f;

struct LevelScene {
  Engine engine;
  std::vector<CarController*> cars;

  explicit LevelScene(int carCount) {
    static const GameContent content = *LoadContent(DefaultContentJson()).content;
    engine.AddModule<PhysicsModule>(engine);
    GameObject& track = engine.CreateObject("Track");
    for (int i = 0; i < 300; ++i) {
      GameObject& o = engine.CreateObject("Deck", &track);
      o.SetPosition({static_cast<float>(i % 20) * 40 - 400, -0.5f, static_cast<float>(i / 20) * 40 - 300});
      o.AddComponent<BoxCollider>().size = {40, 1, 40};
    }
    for (int i = 0; i < carCount; ++i) {
      const VehicleTemplate& t = content.vehicles[static_cast<std::size_t>(i % 4)];  // the trailer truck is no level car
      const CarContent& c = content.profile.CarsList[static_cast<std::size_t>(i % 4)];
      cars.push_back(&SpawnVehicle(engine, t, {c.Speed, c.Acceleration, c.Control, c.N2O},
                                   {static_cast<float>(i) * 8 - 20, 0.8f, -100}, Quaternion::identity(),
                                   {.registerAsPlayer = i == 0}));
    }
    for (int i = 0; i < 20; ++i) {
      GameObject& crate = engine.CreateObject("Crate");
      crate.SetPosition({static_cast<float>(i % 5) * 2 - 4, 0.5f + static_cast<float>(i / 5) * 1.1f, 40});
      crate.AddComponent<BoxCollider>().size = {1, 1, 1};
      crate.AddComponent<Rigidbody>().mass = 50;
    }
    Drive();
    for (int i = 0; i < 100; ++i) engine.RunFrame(kStep);
  }
  // Wide circles at part throttle, so the cars stay on the track and keep working.
  void Drive() {
    for (CarController* c : cars) c->controls = {.throttle = 0.5f, .steer = 0.4f};
  }
};

void BM_LevelPhysicsStep6Cars(benchmark::State& state) {
  LevelScene scene(6);
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    scene.engine.RunFrame(kStep);
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(kStep * static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelPhysicsStep6Cars)->Unit(benchmark::kMicrosecond);

// The controller alone; its scene is not stepped (forces just add up), which is fine for timing.
void BM_CarControllerStep(benchmark::State& state) {
  LevelScene scene(1);
  CarController& car = *scene.cars.front();
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t steps = 0;
  for (auto _ : state) {
    car.FixedUpdate();
    ++steps;
  }
  state.counters["allocs_per_step"] = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(steps);
}
BENCHMARK(BM_CarControllerStep)->Unit(benchmark::kMicrosecond);

// Both in one loop, so the ratio compares like with like. The controller runs on a scene of
// its own that is never stepped, so its repeated forces do not reach the timed scene.
void BM_CarShareOfLevelStep(benchmark::State& state) {
  LevelScene scene(6);
  LevelScene single(1);
  CarController& car = *single.cars.front();
  using Clock = std::chrono::steady_clock;
  double sceneSeconds = 0, carSeconds = 0;
  constexpr int kCarCalls = 64;
  for (auto _ : state) {
    const auto a = Clock::now();
    scene.engine.RunFrame(kStep);
    const auto b = Clock::now();
    for (int i = 0; i < kCarCalls; ++i) car.FixedUpdate();
    const auto c = Clock::now();
    sceneSeconds += std::chrono::duration<double>(b - a).count();
    carSeconds += std::chrono::duration<double>(c - b).count() / kCarCalls;
  }
  const double perCarShare = sceneSeconds / 6;
  state.counters["car_step_us"] = carSeconds / static_cast<double>(state.iterations()) * 1e6;
  state.counters["per_car_share_us"] = perCarShare / static_cast<double>(state.iterations()) * 1e6;
  state.counters["share"] = carSeconds / perCarShare;
}
BENCHMARK(BM_CarShareOfLevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
