// Level scene construction from the laid-out tracks.
#include "scenes/level/LevelSceneBuilder.h"

#include <string>

#include "level/AutoDrive.h"
#include "level/BackController.h"
#include "level/CheckPoint.h"
#include "level/CheckPointController.h"
#include "level/CoinAddedIndicator.h"
#include "level/CoinCollector.h"
#include "level/GameOverMenuManager.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelExitRestorer.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/MissionStatementController.h"
#include "level/PauseMenuManager.h"
#include "level/ReadyToGO.h"
#include "level/StartHider.h"
#include "level/Timer.h"
#include "level/TrackLayoutBuilder.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Vehicles.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "scenes/level/EndOfRunScreens.h"
#include "scenes/level/MissionSceneParts.h"
#include "world/props/LayerCullingScript.h"

namespace vg {
namespace {

constexpr int kWaterLayer = 4;
constexpr float kCoinRadius = 1.5f;  // generous: a coin is collected by driving near its centre

GameObject& Place(Engine& e, std::string name, GameObject* parent, Vector3 position, Quaternion rotation) {
  GameObject& o = e.CreateObject(std::move(name), parent);
  o.SetPositionAndRotation(position, rotation);
  return o;
}

BoxCollider& Box(Engine& e, std::string name, GameObject* parent, const TrackBox& b, bool trigger = false) {
  GameObject& o = Place(e, std::move(name), parent, b.center, b.rotation);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = b.size;
  c.isTrigger = trigger;
  return c;
}

// The static pieces of a track: decks, rails and walls, hurdles.
void BuildTrackPieces(Engine& e, GameObject& parent, const TrackLayout& t) {
  GameObject& pieces = e.CreateObject("Track", &parent);
  for (std::size_t i = 0; i < t.decks.size(); ++i)
    Box(e, "Deck" + std::to_string(i + 1), &pieces, t.decks[i]).gameObject().AddComponent<Renderer>().material = "deck";
  for (std::size_t i = 0; i < t.rails.size(); ++i)
    Box(e, "Rail" + std::to_string(i + 1), &pieces, t.rails[i]).gameObject().AddComponent<Renderer>().material = "rail";
  for (std::size_t i = 0; i < t.hurdles.size(); ++i)
    Box(e, "Hurdle" + std::to_string(i + 1), &pieces, t.hurdles[i]).gameObject().AddComponent<Renderer>().material =
        "hurdle";
}

void BuildCoins(Engine& e, GameObject& parent, const TrackLayout& t) {
  if (t.coins.empty()) return;
  GameObject& coins = e.CreateObject("Coins", &parent);
  for (std::size_t i = 0; i < t.coins.size(); ++i)
  {
    GameObject& coin = Place(e, "Coin" + std::to_string(i + 1), &coins, t.coins[i], Quaternion::identity());
    coin.AddComponent<Renderer>().material = "coin";
    SphereCollider& pickup = coin.AddComponent<SphereCollider>();
    pickup.radius = kCoinRadius;
    pickup.isTrigger = true;
    coin.AddComponent<CoinCollector>();
  }
}

void BuildLevel(Engine& e, GameObject& levels, int number, const LevelDefinition& authored, const TrackLayout& t,
                Level& level) {
  GameObject& root = level.gameObject();
  level.isTimedMission = authored.isTimedMission;
  level.time = authored.time;
  level.isSurvivalMission = authored.isSurvivalMission;
  level.goodType = static_cast<MConstants::GOODS_TYPES>(authored.goodType);
  level.isPickUpLevel = authored.isPickUpLevel;
  level.MissionInfo = authored.MissionInfo;
  (void)levels;
  (void)number;

  // Coins are collected in free drive only; a level run's rewards come from its results.
  BuildTrackPieces(e, root, t);

  // The checkpoint chain: each one switches the next one's trigger on.
  GameObject& chain = e.CreateObject("CheckPoints", &root);
  std::vector<CheckPoint*> points;
  for (std::size_t i = 0; i < t.checkpoints.size(); ++i) {
    const TrackCheckpoint& c = t.checkpoints[i];
    const std::string name = c.isFinishPoint ? "Finish" : "CheckPoint" + std::to_string(i + 1);
    BoxCollider& trigger = Box(e, name, &chain, c.trigger, true);
    trigger.setEnabled(c.isStartPoint);
    GameObject& o = trigger.gameObject();
    o.AddComponent<Renderer>().material = "checkpoint";
    CheckPoint& p = o.AddComponent<CheckPoint>();
    p.isStartPoint = c.isStartPoint;
    p.isFinishPoint = c.isFinishPoint;
    p.isPickPoint = c.isPickPoint;
    p.target = Place(e, "Target", &o, c.target.position, c.target.rotation);
    points.push_back(&p);
  }
  for (std::size_t i = 0; i + 1 < points.size(); ++i) points[i]->nextPoint = points[i + 1]->gameObject();
  if (!points.empty() && points.back()->isFinishPoint) {
    GameObject& celebration = Place(e, "FinishCelebration", &chain, t.checkpoints.back().target.position,
                                    t.checkpoints.back().target.rotation);
    celebration.AddComponent<Renderer>().material = "confetti";
    celebration.SetActive(false);
    points.back()->nextPoint = celebration;
  }

  for (std::size_t i = 0; i < t.startHiders.size(); ++i) {
    BoxCollider& volume = Box(e, "StartHider" + std::to_string(i + 1), &root, t.startHiders[i], true);
    volume.gameObject().AddComponent<StartHider>();
    GameObject& gate = e.CreateObject("StartGate", &volume.gameObject());
    gate.AddComponent<Renderer>().material = "start_gate";
  }

  if (authored.pickup) BuildPickupZone(e, root, *authored.pickup, t);

  level.LastKnownPosition = Place(e, "LastKnownPosition", &root, t.start.position, t.start.rotation);
  GameObject& cameras = e.CreateObject("Cameras", &root);
  for (std::size_t i = 0; i < t.cameras.size(); ++i) {
    GameObject& cam = Place(e, "Camera" + std::to_string(i + 1), &cameras, t.cameras[i].position, t.cameras[i].rotation);
    cam.AddComponent<Camera>();
    cam.SetActive(false);
    level.CamerasList.push_back(cam);
  }
}

Text& HudText(Engine& e, GameObject& parent, std::string name, std::string text, Rect rect) {
  Text& t = e.CreateObject(std::move(name), &parent).AddComponent<Text>(std::move(text));
  t.rect = rect;
  return t;
}

GameObject& HudPanel(Engine& e, GameObject& parent, std::string name, std::string text, Rect rect,
                     bool active = false) {
  Text& t = HudText(e, parent, std::move(name), std::move(text), rect);
  t.gameObject().SetActive(active);
  return t.gameObject();
}

}  // namespace

std::vector<EnvironmentLayouts> LayOutEnvironments(const GameContent& content) {
  std::vector<EnvironmentLayouts> out(content.environments.size());
  for (std::size_t i = 0; i < content.environments.size(); ++i) {
    const EnvironmentDefinition& env = content.environments[i];
    out[i].freeDrive = std::make_shared<const TrackLayout>(BuildTrackLayout(env.freeDrive.track));
    for (const LevelDefinition& l : env.levels)
      out[i].levels.push_back(std::make_shared<const TrackLayout>(BuildTrackLayout(l.track)));
  }
  return out;
}

void BuildLevelScene(Engine& e, const GameContent& content, const std::vector<EnvironmentLayouts>& layouts,
                     int environment) {
  if (environment < 1 || static_cast<std::size_t>(environment) > layouts.size()) environment = 1;
  const EnvironmentDefinition* tracks = content.Environment(environment);
  if (!tracks || layouts.empty()) {
    e.log().Error("The content has no tracks for environment " + std::to_string(environment));
    return;
  }
  const EnvironmentLayouts& laid = layouts[static_cast<std::size_t>(environment) - 1];

  // World: ground, water, the free-drive area and its spawn point.
  GameObject& ground = Place(e, "Ground", nullptr, {0, tracks->groundHeight - 0.5f, 0}, Quaternion::identity());
  ground.tag = "Land";
  ground.AddComponent<BoxCollider>().size = {tracks->groundSize[0], 1, tracks->groundSize[1]};
  for (std::size_t i = 0; i < tracks->water.size(); ++i) {
    const WaterContent& w = tracks->water[i];
    TrackBox box{{w.center[0], w.center[1], w.center[2]}, Quaternion::identity(), {w.size[0], w.size[1], w.size[2]}};
    GameObject& water = Box(e, "Water" + std::to_string(i + 1), nullptr, box, true).gameObject();
    water.tag = "Water";
    water.layer = kWaterLayer;
  }
  GameObject& freeMode = e.CreateObject("FreeMode");
  BuildTrackPieces(e, freeMode, *laid.freeDrive);
  BuildCoins(e, freeMode, *laid.freeDrive);
  freeMode.SetActive(false);
  const TrackPoseMarker spawn =
      tracks->freeDrive.spawn
          ? TrackPoseMarker{{tracks->freeDrive.spawn->x, tracks->freeDrive.spawn->y, tracks->freeDrive.spawn->z},
                            Quaternion::Euler(0, tracks->freeDrive.spawn->heading, 0)}
          : laid.freeDrive->start;
  GameObject& freeSpawn = Place(e, "FreeModeSpawnPoint", nullptr, spawn.position, spawn.rotation);

  // The level controllers.
  GameObject& managerObject = e.CreateObject("LevelsManager");
  LevelsManager& manager = managerObject.AddComponent<LevelsManager>();
  manager.freeMode = freeMode;
  manager.freeModeSpawnPoint = freeSpawn;
  manager.greenCheckPointMaterial = "checkpoint_green";
  GameObject& bot = e.CreateObject("Bot");
  bot.AddComponent<Renderer>().material = "guide_arrow";
  bot.SetActive(false);
  manager.Bot = bot;
  AudioSource& win = e.CreateObject("WinSound").AddComponent<AudioSource>();
  win.clip = "win";
  manager.winSoundSource = win;
  GameObject& coinAnim = e.CreateObject("CoinAnim");
  coinAnim.SetActive(false);
  manager.coinAnim = coinAnim;

  GameObject& levelsRoot = e.CreateObject("Levels");
  for (std::size_t i = 0; i < tracks->levels.size() && i < laid.levels.size(); ++i) {
    GameObject& o = e.CreateObject("Level" + std::to_string(i + 1), &levelsRoot);
    Level& level = o.AddComponent<Level>();
    BuildLevel(e, levelsRoot, static_cast<int>(i) + 1, tracks->levels[i], *laid.levels[i], level);
    o.SetActive(false);
    manager.Levels.push_back(level);
  }

  // The driving camera first: the driving controls and the spawn look it up.
  CarCamera& chase = BuildChaseCamera(e);
  chase.gameObject().AddComponent<LayerCullingScript>();
  OrbitCamera& orbit = BuildOrbitCamera(e);
  Minimap& minimap = BuildMinimap(e);

  // HUD.
  GameObject& canvas = e.CreateObject("Canvas");
  GameObject& hudObject = e.CreateObject("HUD", &canvas);
  HudMenuManager& hud = hudObject.AddComponent<HudMenuManager>();
  hud.CoinsText = HudText(e, hudObject, "Coins", "0", {1100, 100, 160, 50});
  hud.posText.push_back(HudText(e, hudObject, "Position", "", {140, 20, 160, 50}));
  hud.lapText.push_back(HudText(e, hudObject, "Laps", "", {320, 20, 160, 50}));
  Timer& timer = hudObject.AddComponent<Timer>();
  timer.timerLabel = HudText(e, hudObject, "Timer", "", {560, 20, 160, 50});
  hud.wrongWay = HudPanel(e, hudObject, "WrongWay", "Wrong Way!", {490, 200, 300, 60});
  hud.LapCompleteGo = HudPanel(e, hudObject, "LapComplete", "Lap Complete", {490, 200, 300, 60});
  hud.parkingProgress = HudPanel(e, hudObject, "ParkingProgress", "", {490, 600, 300, 30});
  hud.pickProgress = HudPanel(e, hudObject, "PickProgress", "Loading the goods", {540, 560, 200, 30});
  Image& radial = e.CreateObject("Radial", hud.pickProgress.get()).AddComponent<Image>("ui_radial_fill");
  radial.rect = {600, 600, 80, 80};
  radial.fillAmount = 0;
  hud.fireWorks = HudPanel(e, hudObject, "FireWorks", "", {0, 0, 1280, 720});
  hud.AddGold = HudPanel(e, hudObject, "AddGold", "+10", {1100, 150, 160, 40});
  hud.camTut = HudPanel(e, hudObject, "CamTut", "Drag to look around", {440, 640, 400, 40});
  orbit.onSwitchedOn = [camTut = Ref<GameObject>(hud.camTut)] {
    if (camTut) camTut->SetActive(true);
  };

  GameObject& missionPanel = e.CreateObject("MissionInfo", &canvas);
  MissionStatementController& mission = missionPanel.AddComponent<MissionStatementController>();
  mission.missionText.push_back(HudText(e, missionPanel, "MissionText", "Mission Statement", {240, 300, 800, 80}));

  ReadyToGO& ready = canvas.AddComponent<ReadyToGO>();
  ready.MissionInfo = missionPanel;
  GameObject& countdown = e.CreateObject("Countdown", &canvas);
  for (const char* text : {"3", "2", "1", "GO!"})
    ready.TextArray.push_back(
        HudPanel(e, countdown, "Text" + std::to_string(ready.TextArray.size() + 1), text, {590, 260, 100, 100}));

  MobileControls& controls = BuildDrivingControls(e, &canvas);
  ready.mobileControls = controls;

  // Overlays above the controls; the results and pause screens are built by their own code.
  GameObject& black = e.CreateObject("BlackImage", &canvas);
  black.AddComponent<Image>("ui_black").rect = {0, 0, 1280, 720};
  black.SetActive(false);
  hud.blackImage = black;
  ready.blackImage = black;
  hud.loading = HudPanel(e, canvas, "Loading", "Loading...", {540, 330, 200, 60});
  hud.gameOverMenu = BuildResultsScreen(e, canvas).gameObject();
  GameObject& pause = BuildPauseScreen(e, canvas).gameObject();
  hud.AddGold->AddComponent<CoinAddedIndicator>();

  GameObject& controllers = e.CreateObject("LevelControllers");
  LevelVehicleSpawner& spawner = controllers.AddComponent<LevelVehicleSpawner>();
  spawner.selectableVehicles = content.vehicles;
  for (const CarContent& car : content.profile.CarsList)
    spawner.authoredStats.push_back({car.Speed, car.Acceleration, car.Control, car.N2O});
  spawner.PauseMenu = pause;
  spawner.minimap = minimap;
  spawner.onSpawned = [tracks](CarController& car) {
    const LevelsManager* levels = LevelsManager::instance.get();
    const std::int32_t n = levels ? levels->CurrentLevelNumber() : 0;
    const bool playing = MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL && n >= 1 &&
                         static_cast<std::size_t>(n) <= tracks->levels.size();
    DressPlayerCar(car.engine(), car, playing ? &tracks->levels[static_cast<std::size_t>(n) - 1] : nullptr);
  };
  controls.onReset = [s = Ref<LevelVehicleSpawner>(spawner)] {
    if (s) s->ResetCar();
  };
  controls.onPause = [s = Ref<LevelVehicleSpawner>(spawner)] {
    if (s) s->PauseGame();
  };
  CheckPointController& chain = controllers.AddComponent<CheckPointController>();
  AudioSource& pick = e.CreateObject("PickSound", &controllers).AddComponent<AudioSource>();
  pick.clip = "checkpoint";
  chain.pickAudioSource = pick;
  // Free drive has no checkpoints: its spawn point is where a reset puts the car. A level
  // run moves the reset point to its start marker when the car spawns.
  chain.resetPoint = freeSpawn;
  controllers.AddComponent<BackController>();
  controllers.AddComponent<LevelExitRestorer>();

  // Built before the car, so its step writes the controls just before the car reads them.
  GameObject& autoObject = e.CreateObject("AutoDrive");
  AutoDrive& autoDrive = autoObject.AddComponent<AutoDrive>();
  autoDrive.levelLayouts = laid.levels;
  autoDrive.freeDriveLayout = laid.freeDrive;
  for (const LevelDefinition& l : tracks->levels)
    autoDrive.levelPickups.push_back(l.pickup ? std::optional<float>(l.pickup->at) : std::nullopt);
  autoDrive.setEnabled(false);
}

void RegisterLevelScene(Engine& engine, std::shared_ptr<const GameContent> content) {
  auto layouts = std::make_shared<const std::vector<EnvironmentLayouts>>(LayOutEnvironments(*content));
  auto build = [content, layouts](Engine& e) {
    const int environment =
        PlayerDataController::Instance ? PlayerDataController::Instance->playerData.CurrentEnvironment : 1;
    BuildLevelScene(e, *content, *layouts, environment);
  };
  for (const std::string* name : {&MConstants::Env_1, &MConstants::Env_2, &MConstants::Env_3})
    if (!engine.HasScene(*name)) engine.RegisterScene(*name, build);
}

}  // namespace vg
