// One second of a lap race, headless: the player autodriven and N AI cars on the track
// (level 13 of environment 1, its own three opponents plus more on the grid), 60 frames with
// their 50 physics steps, the cars' navigation replanned every step. The baseline is the
// second of real time the run stands for; the goals are 1000 times real time for the player
// and 5 AI cars, 300 times for 20 AI cars, without allocating while they drive. A second in
// which a lap or the race ends counts towards allocs_per_frame alone (the HUD and results
// screens allocate); steady_allocs_per_frame counts the seconds of driving only. The race
// with Bullet's own pair algorithms is the physics world's own ones' baseline.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "level/AutoDrive.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/race/RaceEntrant.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsModule.h"
#include "support/AuthoredContent.h"
#include "world/ai/SmartAICarBuilder.h"
#include "world/ai/VelkWaypointsContainer.h"

namespace vg {
namespace {

constexpr double kFrame = 1.0 / 60;

struct RaceRun {
  explicit RaceRun(int aiCars, bool leanPairs = true) {
    EngineSettings settings;
    settings.persistentDataPath = dir;
    engine = std::make_unique<Engine>(settings);
    engine->AddModule<PhysicsModule>(*engine).SetLeanPairs(leanPairs);
    host = std::make_unique<HeadlessHost>(*engine, kFrame);
    HostOptions options;
    options.runEnvironment = 1;
    options.runLevel = 13;
    options.opponents = true;
    const GameSetupResult setup = InstallGame(*engine, *host, options);
    engine->LoadScene(setup.startScene);
    host->Frames(6);
    if (AutoDrive* drive = engine->FindObjectOfType<AutoDrive>(true)) {
      drive->setEnabled(true);
      layout = drive->levelLayouts.size() >= 13 ? drive->levelLayouts[12].get() : nullptr;
    }
    Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
    GameObject* player = engine->FindWithTag("Player");
    auto* points = engine->FindObjectOfType<VelkWaypointsContainer>();
    // More cars on the grid behind the level's own, started at once.
    for (int i = level ? static_cast<int>(level->smartCarList.size()) : aiCars; i < aiCars; ++i) {
      if (!layout || !layout->race || static_cast<std::size_t>(i) >= layout->race->grid.size()) break;
      const TrackPoseMarker& slot = layout->race->grid[static_cast<std::size_t>(i)];
      OpponentContent authored;
      authored.car = 1 + i % 5;
      VelkSmartAICar& car = BuildSmartAICar(*engine, "ExtraAICar" + std::to_string(i + 1),
                                            test::AuthoredContent().vehicles[static_cast<std::size_t>(authored.car) - 1],
                                            authored, slot.position - Vector3{0, 0.6f, 0}, slot.rotation);
      car.waypointsContainer = points;
      car.playerMain = player;
      car.setEnabled(true);
    }
    host->Frames(300);  // under way: buffers and caches settle, every car released
    entrants = engine->FindObjectsOfType<RaceEntrant>();
  }
  // Changes whenever a car completes a lap or the race ends.
  std::int64_t RaceMarks() const {
    std::int64_t marks = over() ? 1 : 0;
    if (LevelsManager::instance) marks += 1000 * LevelsManager::instance->PlayerLaps;
    for (const RaceEntrant* e : entrants) marks += e->currentLap * 10 + (e->finished ? 1 : 0);
    return marks;
  }
  bool over() const { return HudMenuManager::instance && HudMenuManager::instance->gameOverMenu->activeInHierarchy(); }
  std::string dir = "/tmp/vg-race-bench";
  std::unique_ptr<Engine> engine;
  std::unique_ptr<HeadlessHost> host;
  const TrackLayout* layout = nullptr;
  std::vector<RaceEntrant*> entrants;
};

void RaceSeconds(benchmark::State& state, bool leanPairs) {
  const int aiCars = static_cast<int>(state.range(0));
  auto run = std::make_unique<RaceRun>(aiCars, leanPairs);
  std::uint64_t allocations = 0, steadyAllocations = 0;
  std::int64_t seconds = 0, steadySeconds = 0;
  for (auto _ : state) {
    const std::int64_t marks = run->RaceMarks();
    const std::uint64_t before = bench::AllocationCount();
    for (int f = 0; f < 60; ++f) run->engine->RunFrame(kFrame);
    const std::uint64_t made = bench::AllocationCount() - before;
    allocations += made;
    ++seconds;
    if (run->RaceMarks() == marks) {
      steadyAllocations += made;
      ++steadySeconds;
    }
    if (run->over()) {
      state.PauseTiming();
      run.reset();
      run = std::make_unique<RaceRun>(aiCars, leanPairs);
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(seconds * 60);
  state.counters["steady_allocs_per_frame"] =
      static_cast<double>(steadyAllocations) / static_cast<double>(std::max<std::int64_t>(1, steadySeconds) * 60);
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(seconds), benchmark::Counter::kIsRate);
}
void BM_RaceOneSecond(benchmark::State& state) { RaceSeconds(state, true); }
BENCHMARK(BM_RaceOneSecond)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

// The same race with Bullet's own broadphase look-ups and compound pair algorithms, as the
// physics world's own ones' baseline in the same run (the simulation is the same).
void BM_BulletPairsRaceOneSecond(benchmark::State& state) { RaceSeconds(state, false); }
BENCHMARK(BM_BulletPairsRaceOneSecond)->Arg(5)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg
