// Game wiring for the hosts.
#include "app/GameSetup.h"

#include "app/DemoScene.h"

namespace vg {

GameSetupResult InstallGame(Engine& engine, HeadlessHost& host, const HostOptions& options) {
  (void)host;
  GameSetupResult result;
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  result.startScene = options.scene.empty() ? kDemoSceneName : options.scene;
  if (!engine.HasScene(result.startScene)) {
    result.ok = false;
    result.error = "unknown scene '" + result.startScene + "'";
  }
  return result;
}

}  // namespace vg
