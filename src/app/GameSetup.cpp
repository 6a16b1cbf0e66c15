// Game wiring for the hosts: loads and checks the content, applies its settings, creates
// the analytics services, registers the scenes and the state report.
#include "app/GameSetup.h"

#include <memory>

#include "app/DemoScene.h"
#include "app/GameState.h"
#include "content/ContentLoader.h"
#include "menus/UISceneBuilder.h"
#include "platform/analytics/FileAnalyticsService.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "profile/MConstants.h"
#include "services/AdServicesSetup.h"

namespace vg {

GameSetupResult InstallGame(Engine& engine, HeadlessHost& host, const HostOptions& options) {
  GameSetupResult result;
  ContentResult loaded =
      options.contentFile.empty() ? LoadContent(DefaultContentJson()) : LoadContentFile(options.contentFile);
  if (!loaded.content) {
    result.ok = false;
    result.error = loaded.Message();
    return result;
  }
  auto content = std::make_shared<const GameContent>(std::move(*loaded.content));
  if (std::string adError = ConfigureAdServices(*content, options.ads, options.seed); !adError.empty()) {
    result.ok = false;
    result.error = adError;
    return result;
  }
  MConstants::UseStorePage(content->links.storePage);

  // Events go to the file in the data directory; the recorder keeps the latest for the state report.
  auto file = std::make_shared<FileAnalyticsService>(engine.persistentDataPath() + "/" +
                                                     FileAnalyticsService::kFileName);
  auto recorder = std::make_shared<RecordingAnalyticsService>(file, file);
  RegisterUIScene(engine, content, AnalyticsServices{recorder, recorder});
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  AddGameStateProviders(host, recorder);
  host.AddStateProvider(WriteAdsState);

  result.startScene = options.scene.empty() ? kUISceneName : options.scene;
  if (!engine.HasScene(result.startScene)) {
    result.ok = false;
    result.error = "unknown scene '" + result.startScene + "'";
  }
  return result;
}

}  // namespace vg
