// Engine frame cost: 10,000 components with an empty per-frame call against a plain loop
// of 10,000 virtual calls, and the cost of scheduling and running 10,000 delayed calls.
#include <benchmark/benchmark.h>

#include <memory>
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

void BM_EngineFrame10kComponents(benchmark::State& state) {
  Engine engine;
  GameObject& root = engine.CreateObject("root");
  for (int i = 0; i < kCount; ++i) engine.CreateObject("o", &root).AddComponent<Empty>();
  for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);  // starts run, buffers settle
  const std::uint64_t before = bench::AllocationCount();
  std::int64_t frames = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0 / 60);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame10kComponents);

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

// Baseline: what 10,000 virtual calls cost with nothing else around them.
void BM_PlainVirtualLoop10k(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> items;
  // Two dynamic types, mixed, so the calls stay real virtual calls.
  for (int i = 0; i < kCount; ++i) {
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
BENCHMARK(BM_PlainVirtualLoop10k);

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

