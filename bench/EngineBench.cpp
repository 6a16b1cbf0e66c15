// Engine frame cost: 10,000 and 100,000 components with an empty per-frame call against a
// plain loop of as many virtual calls, and the cost of scheduling and running 10,000
// delayed calls. A steady-state frame must not allocate: the frame benchmarks fail if it does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

constexpr int kCount = 10000;

class Empty : public Component {
 public:
  void Update() override {}
};

// Runs steady-state frames and reports their allocations, failing the run if there are any.
void RunSteadyFrames(benchmark::State& state, Engine& engine) {
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);  // starts run, buffers settle
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0 / 60);
    ++frames;
  }
  const double perFrame = static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = perFrame;
  if (perFrame != 0) state.SkipWithError("a steady-state frame allocated");
}

// Idle components: each has an empty Update, as most scene objects do.
void BM_EngineFrameIdle(benchmark::State& state) {
  Engine engine;
  GameObject& root = engine.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("o", &root).AddComponent<Empty>();
  RunSteadyFrames(state, engine);
}
BENCHMARK(BM_EngineFrameIdle)->Arg(10000)->Arg(100000);

// The same frame with one module installed that takes every per-frame notice, as the
// physics will: steps before and after, end of frame.
class StepCountingModule : public EngineModule {
 public:
  std::int64_t calls = 0;
  void BeforeFixedStep(float) override { ++calls; }
  void AfterFixedStep(float) override { ++calls; }
  void OnEndOfFrame() override { ++calls; }
};

void BM_EngineFrameIdleWithModule(benchmark::State& state) {
  Engine engine;
  auto& module = engine.AddModule<StepCountingModule>();
  GameObject& root = engine.CreateObject("root");
  for (int i = 0; i < state.range(0); ++i) engine.CreateObject("o", &root).AddComponent<Empty>();
  RunSteadyFrames(state, engine);
  benchmark::DoNotOptimize(module.calls);
}
BENCHMARK(BM_EngineFrameIdleWithModule)->Arg(10000);

struct Base {
  virtual ~Base() = default;
  virtual void Update() {}
};
struct Derived : Base {
  void Update() override {}
};
struct Other : Base {
  void Update() override {}
};

// Baseline: what as many virtual calls cost with nothing else around them.
void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> items;
  // Two dynamic types, mixed, so the calls stay real virtual calls.
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 7 == 3)
      items.push_back(std::make_unique<Other>());
    else
      items.push_back(std::make_unique<Derived>());
  }
  for (auto _ : state) {
    for (auto& item : items) {
      Base* b = item.get();
      benchmark::DoNotOptimize(b);
      b->Update();
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000)->Arg(100000);

// Baseline at its best: the same calls over objects packed side by side in one block, as
// tight as two dynamic types allow, reached through a list of pointers as ours are.
void BM_PlainVirtualLoopPacked(benchmark::State& state) {
  constexpr std::size_t kStride = std::max(sizeof(Derived), sizeof(Other));
  const auto n = static_cast<std::size_t>(state.range(0));
  auto block = std::make_unique<std::byte[]>(n * kStride);
  std::vector<Base*> items;
  for (std::size_t i = 0; i < n; ++i) {
    void* at = block.get() + i * kStride;
    items.push_back(i % 7 == 3 ? static_cast<Base*>(new (at) Other) : new (at) Derived);
  }
  for (auto _ : state) {
    for (Base* b : items) {
      benchmark::DoNotOptimize(b);
      b->Update();
    }
    benchmark::ClobberMemory();
  }
  for (Base* b : items) b->~Base();
}
BENCHMARK(BM_PlainVirtualLoopPacked)->Arg(10000)->Arg(100000);

class Target : public Component {
 public:
  int calls = 0;
  void Fire() { ++calls; }
};

void BM_Schedule10kDelayedCalls(benchmark::State& state) {
  Engine engine;
  auto& target = engine.CreateObject("t").AddComponent<Target>();
  engine.RunFrame(1.0 / 60);
  for (auto _ : state) {
    for (int i = 0; i < kCount; ++i) target.Invoke("Fire", &Target::Fire, 0.01f * static_cast<float>(i % 100));
    engine.RunFrame(2.0 / 60);
    for (int i = 0; i < 60; ++i) engine.RunFrame(1.0 / 60);  // all are due within a second
  }
  benchmark::DoNotOptimize(target.calls);
  state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Schedule10kDelayedCalls)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg

