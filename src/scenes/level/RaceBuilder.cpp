// Race volumes, AI data and opponents laid out from the track.
#include "scenes/level/RaceBuilder.h"

#include <algorithm>
#include <string>

#include "level/TrackLayoutBuilder.h"
#include "level/TrackNavMesh.h"
#include "level/race/FinishLineController.h"
#include "level/race/FinishPointMechanism.h"
#include "level/race/RaceStart.h"
#include "platform/engine/Renderer.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/BoxCollider.h"
#include "profile/MConstants.h"
#include "scenes/level/LevelTrackBuilder.h"
#include "world/ai/SmartAICarBuilder.h"
#include "world/ai/VelkBrakeZone.h"
#include "world/ai/VelkSmartAICar.h"
#include "world/ai/VelkWaypointsContainer.h"
#include "world/props/ExplosionController.h"
#include "world/props/IndicatorController.h"
#include "world/skidmarks/SkidmarkFitting.h"

namespace vg {
namespace {

// Brake zones along a bend are cut into volumes this long, end to end.
constexpr float kBrakeVolumeLength = 10.0f;
// The AI cars brake only inside a zone: it begins this far before the bend it is for, so a
// car at full speed is down to the zone's speed when the bend begins.
constexpr float kBrakeAhead = 40.0f;
// The AI cars' speed unit is metres per second x 3.
constexpr float kAiSpeedUnit = 3.0f;
// Waypoints move 8 m along -x when their container starts: they are authored 8 m the other way.
constexpr float kWaypointShift = 8.0f;

GameObject& Volume(Engine& e, std::string name, GameObject& parent, const TrackBox& b) {
  GameObject& o = e.CreateObject(std::move(name), &parent);
  o.SetPositionAndRotation(b.center, b.rotation);
  BoxCollider& c = o.AddComponent<BoxCollider>();
  c.size = b.size;
  c.isTrigger = true;
  return o;
}

}  // namespace

void BuildRace(Engine& e, Level& level, const RaceContent& race, const TrackLayout& t, const GameContent& content) {
  if (!t.race) return;
  const RaceVolumes& v = *t.race;
  GameObject& root = e.CreateObject("Race", &level.gameObject());
  RaceStart& start = root.AddComponent<RaceStart>();
  start.level = level;
  start.laps = race.laps;

  GameObject& checker = Volume(e, "Checker", root, v.checker);
  FinishPointMechanism& arming = checker.AddComponent<FinishPointMechanism>();
  arming.isfinishLineCorectChecker = true;
  GameObject& gate = e.CreateObject("ArrowGate", &checker);
  gate.AddComponent<Renderer>().material = "start_gate";
  arming.hurdle = gate;
  Volume(e, "LapLine", root, v.lapLine).AddComponent<FinishPointMechanism>();
  // Over the lap line an arrow shows which way the race runs; it hides with the opponents
  // when the profile's mode plays without them.
  GameObject& direction = e.CreateObject("DirectionIndicator", &root);
  direction.SetPositionAndRotation(v.lapLine.center + v.lapLine.rotation * Vector3{0, v.lapLine.size.y / 2 + 1.5f, 0},
                                   v.lapLine.rotation);
  direction.SetLocalScale({1.2f, 0.3f, 3.0f});
  direction.AddComponent<Renderer>().material = "guide_arrow";
  direction.AddComponent<IndicatorController>();
  GameObject& zone = Volume(e, "FinishZone", root, v.finishZone);
  FinishLineController& finish = zone.AddComponent<FinishLineController>();
  GameObject& marker = e.CreateObject("Cylinder", &zone);
  marker.AddComponent<Renderer>().material = "checkpoint_green";
  finish.cylinder = marker;
  // The zone's explosion goes off under the car that drove in the wrong way and throws it.
  GameObject& blast = e.CreateObject("Explosion", &zone);
  ExplosionController& explosion = blast.AddComponent<ExplosionController>();
  GameObject& fireball = e.CreateObject("Fireball", &blast);
  fireball.AddComponent<Renderer>().material = "explosion";
  fireball.SetActive(false);
  explosion.particle = fireball;
  finish.explode = [&e, explosion = Ref<ExplosionController>(explosion)] {
    if (!explosion) return;
    if (GameObject* player = e.FindWithTag("Player")) {
      explosion->gameObject().SetPosition(player->position() - Vector3{0, 1, 0});
      explosion->partsToExplode = {Ref<GameObject>(player)};
    }
    explosion->Explode();
  };

  GameObject& points = e.CreateObject("Waypoints", &root);
  VelkWaypointsContainer& container = points.AddComponent<VelkWaypointsContainer>();
  for (std::size_t i = 0; i < t.waypoints.size(); ++i) {
    GameObject& w = e.CreateObject("Waypoint" + std::to_string(i + 1), &points);
    w.SetPosition(t.waypoints[i] + Vector3{kWaypointShift, 0, 0});
    container.waypoints.push_back(w);
  }

  GameObject& zones = e.CreateObject("BrakeZones", &root);
  VelkBrakeZonesContainer& zoneList = zones.AddComponent<VelkBrakeZonesContainer>();
  for (std::size_t z = 0; z < t.brakeZones.size(); ++z) {
    const BrakeZone& b = t.brakeZones[z];
    GameObject& zoneObject = e.CreateObject("BrakeZone" + std::to_string(z + 1), &zones);
    zoneList.brakeZones.push_back(zoneObject);
    int piece = 0;
    for (float at = b.start - kBrakeAhead; at < b.end; at += kBrakeVolumeLength) {
      const float to = std::min(at + kBrakeVolumeLength, b.end);
      const TrackSample s = t.At((at + to) / 2);
      const TrackBox box{s.position + Vector3{0, 3, 0}, Quaternion::Euler(-s.pitch, s.heading, 0),
                         {s.width + 2, 6, to - at}, 0};
      Volume(e, "Volume" + std::to_string(++piece), zoneObject, box).AddComponent<VelkBrakeZone>().targetSpeed =
          b.speed * kAiSpeedUnit;
    }
  }

  GameObject& cars = e.CreateObject("Opponents", &root);
  for (std::size_t i = 0; i < race.opponents.size() && i < v.grid.size(); ++i) {
    const OpponentContent& o = race.opponents[i];
    if (o.car < 1 || static_cast<std::size_t>(o.car) > content.vehicles.size()) continue;
    const TrackPoseMarker& slot = v.grid[i];
    VelkSmartAICar& car =
        BuildSmartAICar(e, "AICar" + std::to_string(i + 1), content.vehicles[static_cast<std::size_t>(o.car) - 1], o,
                        slot.position - Vector3{0, kStartHeight, 0}, slot.rotation, &cars);
    car.waypointsContainer = container;
    FitWheelColliderSkidmarks(car);
    level.smartCarList.push_back(Ref<Component>(&car));
  }
}

void BuildRaces(Engine& e, const GameContent& content, const EnvironmentDefinition& env,
                const EnvironmentLayouts& laid, const LevelsManager& manager) {
  // Only the level being played races: the others have no track to race on.
  const std::int32_t played = LevelToBuild(manager);
  const std::size_t count = std::min({env.levels.size(), laid.levels.size(), manager.Levels.size()});
  if (played < 1 || static_cast<std::size_t>(played) > count) return;
  const auto i = static_cast<std::size_t>(played - 1);
  const auto& race = env.levels[i].race;
  Level* level = manager.Levels[i].get();
  if (!race || !level) return;
  BuildRace(e, *level, *race, *laid.levels[i], content);
  NavigationModule* nav = e.GetModule<NavigationModule>();
  if (!nav) return;
  NavMeshBuild built = BuildTrackNavMesh(*laid.levels[i]);
  if (!built.mesh) e.log().Error("The race track has no navigation mesh: " + built.error);
  nav->SetMesh(std::move(built.mesh));
}

void WireOpponents(Engine& e, GameObject& player) {
  for (VelkSmartAICar* car : e.FindObjectsOfType<VelkSmartAICar>(true)) car->playerMain = player;
}

}  // namespace vg
