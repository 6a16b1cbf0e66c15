// Each AI car's place, pace and race standing, as tests and the README's checks read them.
#include "app/report/OpponentsState.h"

#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/race/RaceEntrant.h"
#include "world/ai/VelkSmartAICar.h"

namespace vg {
namespace {

// Lists the AI cars of the current level in the order of the level's own list, with driving
// inputs, race standing, navigation and engine sound for each. The data is read through
// LevelsManager and its current level; if either is missing, or the level's object is inactive,
// the result is an empty array and not null. A car's optional parts fall back separately:
// navigation and sound become null, while race values become zero or false.
nlohmann::json Navigation(const NavMeshAgent& agent) {
  const Vector3 d = agent.desiredVelocity(), to = agent.destination(), next = agent.steeringTarget();
  const PathStatus status = agent.pathStatus();
  // Any status other than complete or partial is reported as "none".
  return {{"status", status == PathStatus::Complete ? "complete" : status == PathStatus::Partial ? "partial" : "none"},
          {"destination", {to.x, to.y, to.z}},
          {"steeringTarget", {next.x, next.y, next.z}},
          {"desiredVelocity", {d.x, d.y, d.z}}};
}

}  // namespace

nlohmann::json OpponentsState(Engine&) {
  nlohmann::json cars = nlohmann::json::array();
  const LevelsManager* levels = LevelsManager::instance.get();
  const Level* level = levels ? levels->CurrentLevel() : nullptr;
  if (!level || !level->gameObject().activeInHierarchy()) return cars;
  for (const Ref<Component>& c : level->smartCarList) {
    // The list holds plain components. The cast gives null both for an empty entry and for another
    // type, so both are skipped, and an index in the report need not match the index in
    // smartCarList.
    const auto* car = dynamic_cast<const VelkSmartAICar*>(c.get());
    if (!car) continue;
    const GameObject& o = car->gameObject();
    // Without an entrant, lap and both times read 0 and the flags read false, so a lap of 0 alone
    // does not show that the car is entered in the race.
    const RaceEntrant* race = car->race.get();
    const Vector3 p = o.position(), r = o.eulerAngles();
    // The factor 3.6 turns metres per second into kilometres per hour: a velocity of length 10
    // gives 36. This is measured from the rigid body, whereas "speed" is the car's own field,
    // passed on unconverted.
    cars.push_back({{"name", o.name},
                    {"active", o.activeInHierarchy()},
                    {"driving", car->enabled()},
                    {"position", {p.x, p.y, p.z}},
                    {"rotation", {r.x, r.y, r.z}},
                    {"speed", car->speed},
                    {"kmh", car->rigid ? car->rigid->velocity().magnitude() * 3.6f : 0.0f},
                    {"lap", race ? race->currentLap : 0},
                    {"finished", race && race->finished},
                    {"inBrakeZone", race && race->inBrakeZone},
                    {"reversing", car->reversing},
                    {"gear", car->currentGear},
                    {"navigation", car->navigator ? Navigation(*car->navigator) : nlohmann::json(nullptr)},
                    {"controls", {{"steer", car->steerInput}, {"throttle", car->motorInput}, {"brake", car->brakeInput},
                                  {"rays", car->newInputSteer}, {"ignoreWaypoint", car->ignoreWaypointNow}}},
                    {"waypoint", car->currentWaypoint},
                    {"totalWaypointPassed", car->totalWaypointPassed},
                    {"startTime", race ? race->startTime : 0.0f},
                    {"endTime", race ? race->endTime : 0.0f},
                    {"engineSound", car->engineAudio ? nlohmann::json{{"clip", car->engineAudio->clip},
                                                                       {"volume", car->engineAudio->volume},
                                                                       {"pitch", car->engineAudio->pitch},
                                                                       {"playing", car->engineAudio->isPlaying()}}
                                                     : nlohmann::json(nullptr)}});
  }
  return cars;
}

}  // namespace vg
