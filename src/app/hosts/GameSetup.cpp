// Game wiring for the hosts: loads and checks the content, applies its settings, builds the
// process-wide services, registers the scenes and the state report.
#include "app/hosts/GameSetup.h"

#include <memory>

#include "app/hosts/LevelShortcut.h"
#include "app/labs/DemoScene.h"
#include "app/labs/PhysicsLab.h"
#include "app/labs/TrackPreviewScene.h"
#include "app/labs/VehicleLabScene.h"
#include "app/report/GameState.h"
#include "content/ContentLoader.h"
#include "level/Level.h"
#include "platform/analytics/FileAnalyticsService.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/engine/Log.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "profile/MConstants.h"
#include "scenes/level/LevelSceneBuilder.h"
#include "scenes/ui/UISceneBuilder.h"
#include "services/AdServicesSetup.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {

// The analytics adapter and the ad services, once per process, before the first scene.
void BuildProcessServices(Engine& engine, std::shared_ptr<RecordingAnalyticsService> analytics) {
  // Brings the game up on an engine in one pass. InstallGame loads the content, checks the options
  // against it, adds the modules and registers the scenes, and only then creates the services
  // built here and the state report. A failed check returns at once with ok false and an error
  // text, so no services object exists after a refused start. The content becomes one shared,
  // constant object that the scene registrations receive, and one analytics recorder serves both
  // the adapter and the state report.
  GameObject& services = engine.CreateObject(kServicesObjectName);
  engine.DontDestroyOnLoad(services);
  AnalyticsScript& adapter = engine.CreateObject("AnalyticsScript", &services).AddComponent<AnalyticsScript>();
  // Both roles are filled by the same recorder, so the adapter shares ownership of a single
  // object.
  adapter.customEvents = analytics;
  adapter.eventLog = analytics;
  InstallAdServices(engine, services);
}

}  // namespace

GameSetupResult InstallGame(Engine& engine, GameHost& host, const HostOptions& options) {
  GameSetupResult result;
  ContentResult loaded =
      options.contentFile.empty() ? LoadBuiltInContent() : LoadContentFile(options.contentFile);
  if (!loaded.content) {
    result.ok = false;
    result.error = loaded.Message();
    return result;
  }
  // The content is moved out of the load result, so loaded.content must not be read below this
  // line.
  auto content = std::make_shared<const GameContent>(std::move(*loaded.content));
  engine.layers() = content->layers;
  if (std::string adError = ConfigureAdServices(*content, options.ads, options.seed); !adError.empty()) {
    result.ok = false;
    result.error = EscapeForLog(adError);  // keys and values from the command line or the content
    return result;
  }
  // An environment of 0 means no shortcut was asked for, and a level of 0 means free drive.
  // "--level 2:3" arrives as 2 and 3, "--free-drive 2" as 2 and 0.
  if (options.runEnvironment > 0) {
    const auto environments = static_cast<int>(content->environments.size());
    const std::string which = options.runLevel > 0 ? "--level " + std::to_string(options.runEnvironment) + ":" +
                                                         std::to_string(options.runLevel)
                                                   : "--free-drive " + std::to_string(options.runEnvironment);
    // Environments count from 1, so with three of them 3 passes and 4 is refused. This has to be
    // settled before Environment() is dereferenced for its levels.
    if (options.runEnvironment > environments) {
      result.ok = false;
      result.error = which + ": the content has no environment " + std::to_string(options.runEnvironment) +
                     " (it has 1 to " + std::to_string(environments) + ")";
      return result;
    }
    const auto levels = static_cast<int>(content->Environment(options.runEnvironment)->levels.size());
    // Free drive passes this test by itself, since 0 is never above the number of levels.
    if (options.runLevel > levels) {
      result.ok = false;
      result.error = which + ": environment " + std::to_string(options.runEnvironment) + " has no level " +
                     std::to_string(options.runLevel) + " (it has 1 to " + std::to_string(levels) + ")";
      return result;
    }
    LevelShortcut::Install(engine, options.runLevel > 0 ? MConstants::GAME_MODES::LEVEL : MConstants::GAME_MODES::FREE,
                           options.runEnvironment, options.runLevel);
  }
  // A physics module already in the engine is kept as it is, and then no step observer is set
  // here, even with verbose on.
  if (!engine.GetModule<PhysicsModule>()) {
    PhysicsModule& physics = engine.AddModule<PhysicsModule>(engine);
    if (options.verbose)
      physics.SetStepObserver([&engine](std::int64_t step, std::uint64_t hash) {
        // The observer holds the engine by reference, so the engine must outlive every step that
        // calls it.
        engine.log().Info("physics step " + std::to_string(step) + " hash " + std::to_string(hash));
      });
  }
  // Level scenes hand it their tracks' navigation meshes; opponents plan on them.
  if (!engine.GetModule<NavigationModule>()) engine.AddModule<NavigationModule>();
  // A static setting, shared by the whole process; assigning it on each install keeps an earlier
  // run's choice from carrying over.
  Level::showOpponents = options.opponents;
  result.startScene = options.scene.empty() ? kUISceneName : options.scene;
  result.materials = content->materials;
  RegisterUIScene(engine, content);
  RegisterLevelScene(engine, content);
  engine.RegisterScene(kDemoSceneName, BuildDemoScene);
  engine.RegisterScene(kPhysicsLabSceneName, BuildPhysicsLab);
  RegisterTrackPreviewScene(engine, content);
  RegisterVehicleLabScene(engine, content);
  // The check follows all the registrations because HasScene can only know names registered by
  // then; moved higher, it would refuse scenes added later.
  if (!engine.HasScene(result.startScene)) {
    result.ok = false;
    result.error = "unknown scene '" + EscapeForLog(result.startScene) + "'";
    return result;
  }
  // Past the last check: nothing below returns early, so a refused start gets neither the store
  // page nor an analytics service.
  MConstants::UseStorePage(content->links.storePage);

  // Events go to the file in the data directory, stamped by the host's clock; the recorder
  // keeps the latest for the state report.
  auto file = std::make_shared<FileAnalyticsService>(
      engine.persistentDataPath() + "/" + FileAnalyticsService::kFileName, host.eventClock(), &engine.log());
  auto recorder = std::make_shared<RecordingAnalyticsService>(file, file);
  // The recorder must exist before this call, and the state providers below get the same one, so
  // the report shows the events the adapter records.
  BuildProcessServices(engine, recorder);
  AddGameStateProviders(host, engine, recorder);
  host.AddStateProvider(WriteAdsState);
  return result;
}

}  // namespace vg
