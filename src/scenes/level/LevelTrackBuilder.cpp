// The level scene's world from the laid-out tracks.
#include "scenes/level/LevelTrackBuilder.h"

#include <algorithm>
#include <string>
#include <vector>

#include "level/CheckPoint.h"
#include "level/CoinCollector.h"
#include "level/Level.h"
#include "level/StartHider.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "profile/MConstants.h"
#include "profile/SceneNames.h"
#include "scenes/level/MissionSceneParts.h"

namespace vg {
namespace {

// Turns laid-out tracks into scene objects in two calls. BuildLevelWorld makes the ground, the
// water and the free-drive area, and BuildLevels takes its result to fill a LevelsManager with one
// Level per authored level. Only the level that LevelToBuild names also gets its geometry,
// checkpoints and cameras. Authored levels, layouts and manager entries are matched by index, so
// the three lists must keep the same order. The free-drive area and the levels are left inactive.
constexpr float kCoinRadius = 1.5f;  // generous: a coin is collected by driving near its centre

// Callers pass the layout's coordinates unchanged whatever the parent is, even for a Target under
// its own checkpoint box.
GameObject& Place(Engine& e, std::string name, GameObject* parent, Vector3 position, Quaternion rotation) {
  GameObject& o = e.CreateObject(std::move(name), parent);
  o.SetPositionAndRotation(position, rotation);
  return o;
}

// The box's size goes into the collider and not into the object's scale, so children such as
// targets and start gates are not stretched by it. A trigger reports contact without blocking the
// car.
BoxCollider& Box(Engine& e, std::string name, GameObject* parent, const TrackBox& b, bool trigger = false) {
  GameObject& o = Place(e, std::move(name), parent, b.center, b.rotation);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = b.size;
  c.isTrigger = trigger;
  return c;
}

// The static pieces of a track: decks, rails and walls, hurdles.
void BuildTrackPieces(Engine& e, GameObject& parent, const TrackLayout& t) {
  // Used for the free-drive area and for the played level alike. The pieces hang from one "Track"
  // object, so they follow the active state of whichever parent owns them.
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
    // As a trigger the coin lets the car pass through it. The radius counts from the coin's
    // centre, so contact begins 1.5 units away.
    pickup.isTrigger = true;
    coin.AddComponent<CoinCollector>();
  }
}

// What a level is without its track: its mission and limits, read by the menus and results.
void ApplyAuthored(const LevelDefinition& authored, Level& level) {
  // Runs for every level, including those that get no track, so their missions and limits can
  // still be read.
  level.isTimedMission = authored.isTimedMission;
  level.time = authored.time;
  level.isSurvivalMission = authored.isSurvivalMission;
  // The content's number is taken as the enum value as it stands, so reordering GOODS_TYPES would
  // change what existing levels mean.
  level.goodType = static_cast<MConstants::GOODS_TYPES>(authored.goodType);
  level.isPickUpLevel = authored.isPickUpLevel;
  level.MissionInfo = authored.MissionInfo;
}

// The level's objects: decks, checkpoint chain, start hiders, pickup zone, start marker and
// cameras.
void BuildLevelTrack(Engine& e, const LevelDefinition& authored, const TrackLayout& t, Level& level) {
  GameObject& root = level.gameObject();

  // Coins are collected in free drive only; a level run's rewards come from its results.
  BuildTrackPieces(e, root, t);

  // The checkpoint chain: each one switches the next one's trigger on.
  GameObject& chain = e.CreateObject("CheckPoints", &root);
  // Checkpoints are collected first and linked afterwards, because a checkpoint's successor does
  // not exist yet when it is created.
  std::vector<CheckPoint*> points;
  for (std::size_t i = 0; i < t.checkpoints.size(); ++i) {
    const TrackCheckpoint& c = t.checkpoints[i];
    // The number counts positions in the chain. Four checkpoints ending in a finish are named
    // CheckPoint1, CheckPoint2, CheckPoint3 and Finish.
    const std::string name = c.isFinishPoint ? "Finish" : "CheckPoint" + std::to_string(i + 1);
    BoxCollider& trigger = Box(e, name, &chain, c.trigger, true);
    // Only the start point's trigger begins enabled, so a later checkpoint cannot be taken before
    // the chain has reached it.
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
  // Writing i + 1 < size keeps an empty list out of the loop, where size - 1 would wrap round to a
  // huge unsigned number. With three points, 0 leads to 1 and 1 to 2, and the last stays unlinked
  // here.
  for (std::size_t i = 0; i + 1 < points.size(); ++i) points[i]->nextPoint = points[i + 1]->gameObject();
  // A closing finish point leads to the confetti object instead of another checkpoint. Code that
  // follows nextPoint must therefore not expect a CheckPoint on every object it reaches.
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

  // The marker begins at the track's start pose.
  level.LastKnownPosition = Place(e, "LastKnownPosition", &root, t.start.position, t.start.rotation);
  GameObject& cameras = e.CreateObject("Cameras", &root);
  for (std::size_t i = 0; i < t.cameras.size(); ++i) {
    GameObject& cam = Place(e, "Camera" + std::to_string(i + 1), &cameras, t.cameras[i].position, t.cameras[i].rotation);
    cam.AddComponent<Camera>();
    // The level's cameras start inactive, so they do not compete with the driving camera.
    // CamerasList keeps the order of the layout.
    cam.SetActive(false);
    level.CamerasList.push_back(cam);
  }
}

}  // namespace

LevelWorld BuildLevelWorld(Engine& e, const EnvironmentDefinition& tracks, const EnvironmentLayouts& laid) {
  // The ground box is 1 high, so its centre lies half a unit below groundHeight and its top face
  // exactly on it: a height of 0 gives a box from -1 to 0. The controllers' builder encloses the
  // same box in the FallCatcher, so the two must be changed together.
  GameObject& ground = Place(e, "Ground", nullptr, {0, tracks.groundHeight - 0.5f, 0}, Quaternion::identity());
  ground.tag = "Land";
  ground.AddComponent<BoxCollider>().size = {tracks.groundSize[0], 1, tracks.groundSize[1]};
  // Content without a "Water" layer keeps its water on the default layer.
  const int waterLayer = std::max(e.layers().NameToLayer(kWaterLayerName), 0);
  for (std::size_t i = 0; i < tracks.water.size(); ++i) {
    const WaterContent& w = tracks.water[i];
    TrackBox box{{w.center[0], w.center[1], w.center[2]}, Quaternion::identity(), {w.size[0], w.size[1], w.size[2]}};
    // Water is a trigger, so it detects the car without holding it up like a deck.
    GameObject& water = Box(e, "Water" + std::to_string(i + 1), nullptr, box, true).gameObject();
    water.tag = "Water";
    water.layer = waterLayer;
  }
  GameObject& freeMode = e.CreateObject("FreeMode");
  // The free-drive layout is dereferenced without a test, so it must be set. LayOutEnvironments
  // sets it for every environment.
  BuildTrackPieces(e, freeMode, *laid.freeDrive);
  BuildCoins(e, freeMode, *laid.freeDrive);
  freeMode.SetActive(false);
  // An authored spawn takes precedence over the start of the free-drive track. Its heading turns
  // the car about the vertical axis only, so the car stands level.
  const TrackPoseMarker spawn =
      tracks.freeDrive.spawn
          ? TrackPoseMarker{{tracks.freeDrive.spawn->x, tracks.freeDrive.spawn->y, tracks.freeDrive.spawn->z},
                            Quaternion::Euler(0, tracks.freeDrive.spawn->heading, 0)}
          : laid.freeDrive->start;
  // The spawn point has no parent, so it stays active while FreeMode is switched off.
  GameObject& freeSpawn = Place(e, "FreeModeSpawnPoint", nullptr, spawn.position, spawn.rotation);
  return {freeMode, freeSpawn};
}

LevelsManager& BuildLevels(Engine& e, const EnvironmentDefinition& tracks, const EnvironmentLayouts& laid,
                           const LevelWorld& world) {
  GameObject& managerObject = e.CreateObject("LevelsManager");
  LevelsManager& manager = managerObject.AddComponent<LevelsManager>();
  manager.freeMode = world.freeMode;
  manager.freeModeSpawnPoint = world.freeSpawn;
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

  // Every level keeps its entry and authored data; only the one being played gets its
  // track, so a load costs one level's objects and bodies instead of the whole environment's.
  GameObject& levelsRoot = e.CreateObject("Levels");
  // The loop stops at the shorter list, so every entry in manager.Levels has both an authored
  // level and a layout at its index.
  for (std::size_t i = 0; i < tracks.levels.size() && i < laid.levels.size(); ++i) {
    GameObject& o = e.CreateObject("Level" + std::to_string(i + 1), &levelsRoot);
    Level& level = o.AddComponent<Level>();
    ApplyAuthored(tracks.levels[i], level);
    o.SetActive(false);
    manager.Levels.push_back(level);
  }
  // This must follow the loop, because LevelToBuild looks at the filled list. Its answer counts
  // from 1, so level 3 is built from entry 2, and 0 means that no level gets a track.
  if (const std::int32_t played = LevelToBuild(manager); played > 0) {
    const auto i = static_cast<std::size_t>(played - 1);
    BuildLevelTrack(e, tracks.levels[i], *laid.levels[i], *manager.Levels[i]);
  }
  return manager;
}

// Gives 0 outside level mode and when there are no levels. Both are tested before the manager is
// asked for its current level.
std::int32_t LevelToBuild(const LevelsManager& manager) {
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::LEVEL || manager.Levels.empty()) return 0;
  return manager.CurrentLevelNumber();
}

}  // namespace vg
