// Loading the level scene for the longest authored track of the first environment: the
// world, the one level being played, its race and HUD, up to its first frame. The goal is at
// most 20 ms; the free-drive load of the same scene (no level track) is the baseline.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "level/TrackLayoutBuilder.h"
#include "platform/engine/Engine.h"
#include "support/AuthoredContent.h"

namespace vg {
namespace {

constexpr double kFrame = 1.0 / 60;

// The level of environment 1 whose track runs furthest from start to finish.
int LongestLevel() {
  const EnvironmentDefinition& env = test::AuthoredContent().environments.front();
  int longest = 1;
  float best = -1;
  for (std::size_t i = 0; i < env.levels.size(); ++i)
    if (const float length = BuildTrackLayout(env.levels[i].track).length; length > best) {
      best = length;
      longest = static_cast<int>(i) + 1;
    }
  return longest;
}

// Level 0 loads free drive.
void BM_LevelSceneLoad(benchmark::State& state) {
  EngineSettings settings;
  settings.persistentDataPath = "/tmp/vg-level-build-bench";
  Engine engine(settings);
  HeadlessHost host(engine, kFrame);
  HostOptions options;
  options.runEnvironment = 1;
  options.runLevel = state.range(0) < 0 ? LongestLevel() : static_cast<int>(state.range(0));
  const GameSetupResult setup = InstallGame(engine, host, options);
  engine.LoadScene(setup.startScene);
  host.Frames(3);
  const std::string scene(engine.activeSceneName());
  for (auto _ : state) {
    engine.LoadScene(scene);
    engine.RunFrame(kFrame);
  }
  state.SetLabel("level " + std::to_string(options.runLevel));
}
BENCHMARK(BM_LevelSceneLoad)->Arg(0)->Arg(-1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vg
