// One second of a level run, headless and autodriven: 60 frames of the level scene with its
// 50 physics steps (the car on its wheels, the static track, the checkpoint triggers, the
// level controllers and the autodrive). Level 5 is a plain checkpoint run; level 4 a cargo run,
// with six loose crates riding the truck's bed (the goal there is 1,000 times real time). The baseline is the second of real time the run
// stands for; the goal is at least 500 times real time. The run restarts (untimed) before
// it reaches the finish, so every timed second is one of driving.
#include <benchmark/benchmark.h>

#include <memory>

#include "AllocationCounter.h"
#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "level/AutoDrive.h"
#include "level/AutoDriver.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

constexpr double kFrame = 1.0 / 60;

struct LevelRun {
  explicit LevelRun(int level) {
    EngineSettings settings;
    settings.persistentDataPath = dir;
    engine = std::make_unique<Engine>(settings);
    host = std::make_unique<HeadlessHost>(*engine, kFrame);
    HostOptions options;
    options.runEnvironment = 1;
    options.runLevel = level;
    const GameSetupResult setup = InstallGame(*engine, *host, options);
    engine->LoadScene(setup.startScene);
    host->Frames(6);
    drive = engine->FindObjectOfType<AutoDrive>(true);
    if (drive) drive->setEnabled(true);
    host->Frames(60);  // under way: buffers and caches settle
  }
  bool nearTheEnd() const {
    const AutoDriver* d = drive ? drive->driver() : nullptr;
    return !d || d->distance() > drive->layout()->length - 120;
  }
  std::string dir = "/tmp/vg-level-bench";
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessHost> host;
  AutoDrive* drive = nullptr;
};

void BM_LevelRunOneSecond(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  auto run = std::make_unique<LevelRun>(level);
  std::uint64_t allocations = 0;
  std::int64_t seconds = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    for (int f = 0; f < 60; ++f) run->engine->RunFrame(kFrame);
    allocations += bench::AllocationCount() - before;
    ++seconds;
    if (run->nearTheEnd()) {
      state.PauseTiming();
      run.reset();
      run = std::make_unique<LevelRun>(level);
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(seconds * 60);
  // Real-time factor: game seconds per second of running.
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelRunOneSecond)->Arg(5)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg
