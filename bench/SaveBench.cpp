// Cost of a full profile save (encode, temporary file, flush, backup link, rename, directory
// sync) against the encode alone. The save directory is $VG_BENCH_DIR, else the temp folder;
// it must be on a real disk for the flush to mean anything.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "profile/DataContainerCar.h"
#include "profile/PlayerData.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerEnvironmentDefaultData.h"
#include "profile/ProfileCodec.h"

namespace vg {
namespace {

struct Car {
  std::int32_t id, unlock, upgrade;
  float speed, acceleration, control, n2o;
  bool locked;
};
constexpr Car kCars[] = {{1, 0, 400, 120, 100, 110, 80, false},      {2, 1500, 600, 140, 120, 120, 100, true},
                         {3, 3500, 900, 160, 140, 130, 120, true},   {4, 6000, 1300, 180, 160, 150, 150, true},
                         {5, 10000, 1800, 200, 185, 170, 180, true}};

std::string BenchDirectory() {
  const char* chosen = std::getenv("VG_BENCH_DIR");
  std::string pattern = (chosen && *chosen ? std::string(chosen) : std::filesystem::temp_directory_path().string()) +
                        "/vg-savebench-XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The profile store over the authored defaults, as the menu scene creates it on first start.
void BuildStore(Engine& engine) {
  Engine::ConstructionScope scope(engine);
  GameObject& defaults = engine.CreateObject("DefaultPlayerData");
  PlayerData& data = defaults.AddComponent<PlayerData>();
  data.PlayerGold = 500;
  data.PlayerCash = 2000;
  for (const Car& c : kCars) {
    auto& car = engine.CreateObject("Car", &defaults).AddComponent<DataContainerCar>();
    car.ID = c.id;
    car.UnlockPrice = c.unlock;
    car.UpgradePrice = c.upgrade;
    car.Speed = c.speed;
    car.Acceleration = c.acceleration;
    car.Control = c.control;
    car.N2O = c.n2o;
    car.isLocked = c.locked;
    data.CarsList.push_back(car);
  }
  for (std::int32_t id = 1; id <= 3; ++id) {
    auto& environment = engine.CreateObject("Environment", &defaults).AddComponent<PlayerEnvironmentDefaultData>();
    environment.ID = id;
    environment.UnlockPrice = id == 1 ? 0 : id == 2 ? 2500 : 6000;
    environment.isLocked = id > 1;
    data.envioronmentList.push_back(environment);
  }
  engine.CreateObject("PlayerDataController").AddComponent<PlayerDataController>().defaultPlayerDataObject = defaults;
}

void BM_StoreSaveDefaultProfile(benchmark::State& state) {
  const std::string directory = BenchDirectory();
  if (directory.empty()) {
    state.SkipWithError("no bench directory");
    return;
  }
  {
    EngineSettings settings;
    settings.persistentDataPath = directory;
    Engine engine(settings);
    BuildStore(engine);
    PlayerDataController& store = *PlayerDataController::Instance;
    for (auto _ : state) store.Save();
    state.counters["errors"] = static_cast<double>(engine.log().entries().size());
  }
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_StoreSaveDefaultProfile)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreEncodeDefaultProfileOnly(benchmark::State& state) {
  PlayerDataSerializeable profile;
  profile.PlayerGold = 500;
  profile.PlayerCash = 2000;
  for (const Car& c : kCars)
    profile.CarsList.push_back({c.id, c.unlock, c.upgrade, 0, c.speed, c.acceleration, c.control, c.n2o, c.locked, false});
  profile.envioronmentList.push_back({1, 0, false});
  profile.envioronmentList.push_back({2, 2500, true});
  profile.envioronmentList.push_back({3, 6000, true});
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::encode(profile));
}
BENCHMARK(BM_StoreEncodeDefaultProfileOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vg
