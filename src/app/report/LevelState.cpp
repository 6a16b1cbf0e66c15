// Level section of the state report.
#include "app/report/LevelState.h"

#include "app/report/RunFlagsState.h"
#include "level/AutoDrive.h"
#include "level/CheckPointController.h"
#include "level/FallCatcher.h"
#include "level/GhostCar.h"
#include "level/GhostRecorder.h"
#include "level/HudMenuManager.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/race/FinishLineController.h"
#include "level/MissionStatementController.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarController.h"
#include "profile/MConstants.h"

namespace vg {
namespace {

// Gathers what a level run shows and has decided from several singletons and from components found
// through the engine. LevelsManager is the gate: without it the whole section is null. The other
// sources are optional, and a missing one shows either as a null value (timer, car, markers) or as
// an absent key (hud, autodrive, fallCatches), so readers must allow for both. The shared run
// flags are reported raw and also folded into one word by Outcome.
nlohmann::json Vec(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Accepts null so that callers can pass an unset checkpoint straight through and get a null
// marker.
nlohmann::json Marker(const GameObject* o) {
  if (!o) return nullptr;
  return {{"path", o->Path()}, {"position", Vec(o->position())}};
}

// The order of the tests is the priority. With isGameOver, isTimeOver and isPassengerMissed all
// set, the result is "time over"; with isPlayerWin set as well it is "won". The reason flags count
// only once isGameOver is set.
const char* Outcome(const Timer* timer) {
  if (MConstants::isGameOver) {
    if (MConstants::isPlayerWin) return "won";
    if (MConstants::isTimeOver) return "time over";
    if (MConstants::isPassengerMissed) return "package missed";
    if (MConstants::isRaceLost) return "race lost";
    return "lost";
  }
  // Covers the stretch in which the timer has stopped but the game-over flag is not set. A level
  // without a timer skips this and goes by isGameStarted.
  if (timer && timer->stopped()) return "finished";
  return MConstants::isGameStarted ? "running" : "starting";
}

// A missing label and a blank one both give an empty string, so the report cannot tell them apart.
std::string TextOf(const Ref<Text>& t) { return t ? t->text : std::string(); }

}  // namespace

nlohmann::json LevelState(Engine& engine) {
  const LevelsManager* levels = LevelsManager::instance.get();
  if (!levels) return nullptr;
  nlohmann::json s;
  s["flags"] = RunFlagsState();
  // The dot is part of the key's name; it does not create a nested object.
  s["flags"]["ReadyToGO.count"] = ReadyToGO::count;
  s["flags"]["HudMenuManager.sensitivity"] = HudMenuManager::sensitivity;
  // In free mode this is null, while the flags above still carry the stored CurrentLevelNumber.
  s["levelNumber"] = MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL
                         ? nlohmann::json(levels->CurrentLevelNumber())
                         : nlohmann::json(nullptr);
  const CheckPointController* chain = CheckPointController::instance.get();
  s["nextCheckpoint"] = Marker(chain ? chain->targetCheckPoint.get() : nullptr);
  s["resetPoint"] = Marker(chain ? chain->resetPoint.get() : nullptr);
  const Timer* timer = Timer::Instance.get();
  s["timer"] = timer ? nlohmann::json{{"text", TextOf(timer->timerLabel)}, {"time", timer->time}} : nlohmann::json(nullptr);
  if (const HudMenuManager* hud = HudMenuManager::instance.get()) {
    nlohmann::json pos = nlohmann::json::array();
    for (const Ref<Text>& t : hud->posText) pos.push_back(TextOf(t));
    const MissionStatementController* mission = engine.FindObjectOfType<MissionStatementController>(true);
    s["hud"] = {{"coins", TextOf(hud->CoinsText)},
                {"mission", mission && !mission->missionText.empty() ? TextOf(mission->missionText.front()) : ""},
                {"position", pos},
                {"resultsActive", hud->gameOverMenu && hud->gameOverMenu->activeInHierarchy()}};
  }
  s["outcome"] = Outcome(timer);
  // This assignment replaces the whole "race" object, so the finish-line and HUD blocks that add
  // keys to it must stay below.
  s["race"] = {{"laps", levels->currentLevelsNumbersOfLaps},
               {"PlayerLaps", levels->PlayerLaps},
               {"PlayerPosition", levels->PlayerPosition},
               {"totalVehicleReachedBeforePlayer", levels->totalVehicleReachedBeforePlayer}};
  if (const FinishLineController* finish = FinishLineController::instance.get()) {
    s["race"]["armed"] = finish->isValidFinishLineCrossing;
    s["race"]["currentRountLaps"] = finish->currentRountLaps;
  }
  if (const HudMenuManager* hud = HudMenuManager::instance.get()) {
    nlohmann::json laps = nlohmann::json::array();
    for (const Ref<Text>& t : hud->lapText) laps.push_back(TextOf(t));
    s["race"]["lapText"] = laps;
    s["race"]["lapComplete"] = hud->LapCompleteGo && hud->LapCompleteGo->activeInHierarchy();
    s["race"]["parkingProgress"] = hud->parkingProgress && hud->parkingProgress->activeInHierarchy();
  }
  const LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  // A non-null car implies a non-null spawner, which is why the block reads the spawner without
  // another test. With no car, pauseActive and countAd are left out too.
  if (const CarController* car = spawner ? spawner->car() : nullptr) {
    // A car without a rigid body reports kinematic as false and velocity as null, so null velocity
    // is the sign to look for.
    const Rigidbody* body = car->gameObject().GetComponent<Rigidbody>();
    s["car"] = {{"name", car->gameObject().name},
                {"position", Vec(car->gameObject().position())},
                {"speed", car->forwardSpeed},
                {"kinematic", body && body->isKinematic},
                {"velocity", body ? Vec(body->velocity()) : nlohmann::json(nullptr)}};
    s["pauseActive"] = spawner->PauseMenu && spawner->PauseMenu->activeInHierarchy();
    s["countAd"] = spawner->countAd;
  } else {
    s["car"] = nullptr;
  }
  if (const AutoDrive* drive = engine.FindObjectOfType<AutoDrive>(true)) {
    // The driver and the layout can each be missing while the component exists, so distance and
    // length turn null independently.
    const AutoDriver* d = drive->driver();
    s["autodrive"] = {{"on", drive->enabled()},
                      {"distance", d ? nlohmann::json(d->distance()) : nlohmann::json(nullptr)},
                      {"length", drive->layout() ? nlohmann::json(drive->layout()->length) : nlohmann::json(nullptr)},
                      {"resets", drive->resets}};
  }
  if (const FallCatcher* catcher = engine.FindObjectOfType<FallCatcher>(true)) s["fallCatches"] = catcher->catches;
  // Starts as null and becomes an object at the first key written, so a level with neither
  // recorder nor ghost car reports null. With only one of them, just that one's keys appear.
  nlohmann::json ghost;
  if (const GhostRecorder* recorder = engine.FindObjectOfType<GhostRecorder>(true)) {
    ghost["recorded"] = recorder->track.poses.size();
    ghost["lastRecorded"] =
        recorder->track.poses.empty() ? nlohmann::json(nullptr) : Vec(recorder->track.poses.back().position);
  }
  if (const GhostCar* car = engine.FindObjectOfType<GhostCar>(true)) {
    ghost["driving"] = car->driving();
    ghost["shown"] = car->gameObject().activeInHierarchy();
    ghost["step"] = car->step();
    ghost["position"] = Vec(car->gameObject().position());
  }
  s["ghost"] = ghost;
  return s;
}

}  // namespace vg
