// What a track's length costs. One simulated second (50 steps) of the same car circling the
// same start pad, beside a track of 1 km and of 10 km (decks, rails and hurdles, 160 static
// pieces a kilometre); and building a world of 15,000 static pieces (objects, colliders
// and the first step) and tearing it down. Each runs with the static pieces merged into
// compounds and, as the baseline in the same run, with one Bullet object per piece.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vg {
namespace {

class CircleDriver : public Component {
 public:
  std::vector<WheelCollider*> wheels;
  void FixedUpdate() override {
    for (std::size_t i = 0; i < wheels.size(); ++i) {
      wheels[i]->motorTorque = i >= 2 ? 300.0f : 0.0f;
      if (i < 2) wheels[i]->steerAngle = 14;
    }
  }
};

void Piece(Engine& e, GameObject& parent, Vector3 at, Vector3 size) {
  GameObject& o = e.CreateObject("Piece", &parent);
  o.SetPosition(at);
  o.AddComponent<BoxCollider>().size = size;
}

// Rows of 1 km along x, 60 m apart: every 20 m a deck between two rails, every 100 m a
// hurdle; the decks rise and fall a little so that no two rows are alike.
void BuildTrack(Engine& e, int kilometres) {
  GameObject& track = e.CreateObject("Track");
  Piece(e, track, {0, -0.5f, 0}, {90, 1, 90});  // the start pad
  for (int row = 0; row < kilometres; ++row) {
    const float z = 80 + 60 * static_cast<float>(row);
    for (int i = 0; i < 50; ++i) {
      const float x = -500 + 20 * static_cast<float>(i);
      const float y = 0.2f * static_cast<float>((i + row) % 7);
      Piece(e, track, {x, y - 0.5f, z}, {20, 1, 12});
      Piece(e, track, {x, y + 0.5f, z - 6}, {20, 1, 0.5f});
      Piece(e, track, {x, y + 0.5f, z + 6}, {20, 1, 0.5f});
      if (i % 5 == 2) Piece(e, track, {x, y + 0.3f, z}, {1, 0.6f, 3});
    }
  }
}

void BuildCar(Engine& e) {
  GameObject& car = e.CreateObject("Car");
  car.SetPosition({0, 0.9f, -10});
  Rigidbody& rb = car.AddComponent<Rigidbody>();
  rb.mass = 1200;
  rb.SetCenterOfMass({0, -0.3f, 0});
  e.CreateObject("Shell", &car).AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
  CircleDriver& d = car.AddComponent<CircleDriver>();
  for (Vector3 p : {Vector3{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}}) {
    GameObject& w = e.CreateObject("Wheel", &car);
    w.SetLocalPosition(p);
    WheelCollider& wc = w.AddComponent<WheelCollider>();
    wc.radius = 0.35f;
    d.wheels.push_back(&wc);
  }
}

// Arguments: kilometres of track, 1 = merged statics (0 = one object per piece).
void BM_TrackLengthOneSecond(benchmark::State& state) {
  Engine engine;
  engine.AddModule<PhysicsModule>(engine).SetMergeStatics(state.range(1) != 0);
  BuildTrack(engine, static_cast<int>(state.range(0)));
  BuildCar(engine);
  for (int i = 0; i < 500; ++i) engine.RunFrame(0.02);  // 10 s: the car is on its circle
  std::int64_t seconds = 0;
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) engine.RunFrame(0.02);  // one fixed step a frame
    ++seconds;
  }
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TrackLengthOneSecond)
    ->ArgsProduct({{1, 10}, {1, 0}})
    ->ArgNames({"km", "merged"})
    ->Unit(benchmark::kMillisecond);

// Arguments: static pieces, 1 = merged statics. The teardown (a scene unload) is timed apart.
void BM_StaticWorldBuild(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  double teardown = 0;
  for (auto _ : state) {
    auto engine = std::make_unique<Engine>();
    engine->AddModule<PhysicsModule>(*engine).SetMergeStatics(state.range(1) != 0);
    GameObject& root = engine->CreateObject("Track");
    for (int i = 0; i < pieces; ++i) {
      const float x = static_cast<float>(i % 100) * 20, z = static_cast<float>(i / 100) * 20;
      Piece(*engine, root, {x, 0.1f * static_cast<float>(i % 5), z}, {20, 1, 12});
    }
    engine->RunFrame(0.02);  // the first step takes the pieces in
    state.PauseTiming();
    const auto start = std::chrono::steady_clock::now();
    engine.reset();
    teardown += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.ResumeTiming();
  }
  state.counters["teardown_ms"] = teardown / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StaticWorldBuild)
    ->ArgsProduct({{15000}, {1, 0}})
    ->ArgNames({"pieces", "merged"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg
