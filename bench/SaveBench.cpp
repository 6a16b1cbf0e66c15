// Cost of a full profile save (encode, temporary file, flush, backup link, rename, directory
// sync) against the encode alone. The save directory is $VG_BENCH_DIR, else the temp folder;
// it must be on a real disk for the flush to mean anything.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"
#include "profile/ProfileCodec.h"
#include "scenes/ui/StoresBuilder.h"
#include "support/AuthoredContent.h"

namespace vg {
namespace {

std::string BenchDirectory() {
  const char* chosen = std::getenv("VG_BENCH_DIR");
  std::string pattern = (chosen && *chosen ? std::string(chosen) : std::filesystem::temp_directory_path().string()) +
                        "/vg-savebench-XXXXXX";
  return ::mkdtemp(pattern.data()) ? pattern : std::string();
}

// The profile store over the authored defaults (content/game.json), as the menu scene
// creates it on first start.
void BuildStore(Engine& engine) {
  Engine::ConstructionScope scope(engine);
  BuildStores(engine, test::AuthoredContent());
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
  const PlayerDataSerializeable profile = test::AuthoredProfile();
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::encode(profile));
}
BENCHMARK(BM_StoreEncodeDefaultProfileOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace vg
