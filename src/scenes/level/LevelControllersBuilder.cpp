// The level scene's controllers, wired to its world and HUD.
#include "scenes/level/LevelControllersBuilder.h"

#include <vector>

#include "level/AutoDrive.h"
#include "level/BackController.h"
#include "level/CheckPointController.h"
#include "level/FallCatcher.h"
#include "level/BestRunPanel.h"
#include "level/GhostCar.h"
#include "level/GhostRecorder.h"
#include "level/LevelExitRestorer.h"
#include "level/LevelVehicleSpawner.h"
#include "platform/engine/AudioSource.h"
#include "level/LevelsManager.h"
#include "platform/engine/Renderer.h"
#include "profile/CarUpgrade.h"
#include "profile/MConstants.h"
#include "scenes/level/MissionSceneParts.h"
#include "scenes/level/RaceBuilder.h"
#include "world/skidmarks/SkidmarkFitting.h"

namespace vg {
namespace {

// Every layout the scene builds: the levels' and the free-drive area's.
std::vector<const TrackLayout*> AllLayouts(const EnvironmentLayouts& laid) {
  std::vector<const TrackLayout*> all;
  for (const auto& level : laid.levels)
    if (level) all.push_back(level.get());
  if (laid.freeDrive) all.push_back(laid.freeDrive.get());
  return all;
}

}  // namespace

void BuildLevelControllers(Engine& e, const GameContent& content, const EnvironmentDefinition& tracks,
                           const EnvironmentLayouts& laid, const LevelWorld& world, const LevelHud& view) {
  GameObject& controllers = e.CreateObject("LevelControllers");
  LevelVehicleSpawner& spawner = controllers.AddComponent<LevelVehicleSpawner>();
  spawner.selectableVehicles = content.vehicles;
  for (const CarContent& car : content.profile.CarsList)
    spawner.authoredStats.push_back(StatsOf(car));
  spawner.PauseMenu = view.pause;
  spawner.minimap = view.minimap;
  AddSkidmarkManager(e);
  spawner.onSpawned = [&e, &tracks](CarController& car) {
    FitWheelSkidmarks(car);
    WireOpponents(e, car.gameObject());
    const LevelsManager* levels = LevelsManager::instance.get();
    const std::int32_t n = levels ? levels->CurrentLevelNumber() : 0;
    const bool playing = MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL && n >= 1 &&
                         static_cast<std::size_t>(n) <= tracks.levels.size();
    DressPlayerCar(car.engine(), car, playing ? &tracks.levels[static_cast<std::size_t>(n) - 1] : nullptr);
  };
  view.controls.onReset = [s = Ref<LevelVehicleSpawner>(spawner)] {
    if (s) s->ResetCar();
  };
  view.controls.onPause = [s = Ref<LevelVehicleSpawner>(spawner)] {
    if (s) s->PauseGame();
  };
  CheckPointController& chain = controllers.AddComponent<CheckPointController>();
  AudioSource& pick = e.CreateObject("PickSound", &controllers).AddComponent<AudioSource>();
  pick.clip = "checkpoint";
  chain.pickAudioSource = pick;
  // Free drive has no checkpoints: its spawn point is where a reset puts the car. A level
  // run moves the reset point to its start marker when the car spawns.
  chain.resetPoint = world.freeSpawn;
  // The world the car must stay in: the ground and every deck of the environment.
  FallCatcher& catcher = controllers.AddComponent<FallCatcher>();
  catcher.Enclose({{0, tracks.groundHeight - 0.5f, 0}, Quaternion::identity(), {tracks.groundSize[0], 1, tracks.groundSize[1]}});
  for (const TrackLayout* layout : AllLayouts(laid))
    for (const TrackBox& deck : layout->decks) catcher.Enclose(deck);

  // The best run: recorded every counted step, kept by the results screen when it sets a new
  // best, and replayed as a see-through car on the next run of the level.
  GhostRecorder& recorder = controllers.AddComponent<GhostRecorder>();
  if (BestRunPanel* best = view.hud.gameOverMenu ? view.hud.gameOverMenu->GetComponent<BestRunPanel>() : nullptr) {
    best->environment = tracks.environment;
    best->recorder = recorder;
  }
  GameObject& ghost = e.CreateObject("Ghost");
  GhostCar& ghostCar = ghost.AddComponent<GhostCar>();
  ghostCar.environment = tracks.environment;
  GameObject& ghostBody = e.CreateObject("GhostBody", &ghost);
  ghostBody.AddComponent<Renderer>().material = GhostCar::kMaterial;
  ghostCar.body = ghostBody;

  controllers.AddComponent<BackController>();
  controllers.AddComponent<LevelExitRestorer>();

  // Built before the car, so its step writes the controls just before the car reads them.
  GameObject& autoObject = e.CreateObject("AutoDrive");
  AutoDrive& autoDrive = autoObject.AddComponent<AutoDrive>();
  autoDrive.levelLayouts = laid.levels;
  autoDrive.freeDriveLayout = laid.freeDrive;
  for (const LevelDefinition& l : tracks.levels)
    autoDrive.levelPickups.push_back(l.pickup ? std::optional<float>(l.pickup->at) : std::nullopt);
  autoDrive.setEnabled(false);
}

}  // namespace vg
