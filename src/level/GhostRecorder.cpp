// Pose recording, step by step.
#include "level/GhostRecorder.h"

#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/Timer.h"
#include "platform/vehicle/CarController.h"
#include "profile/MConstants.h"

namespace vg {

// A scene without a Timer still counts, since only a Timer that exists and has stopped blocks it.
// GhostCar asks this same function, which keeps replay and recording in step.
bool GhostRecorder::Counting() {
  return LevelsManager::instance && MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL &&
         MConstants::isGameStarted && !MConstants::isGameOver && !(Timer::Instance && Timer::Instance->stopped());
}

void GhostRecorder::Awake() {
  // A level's limit at 50 steps a second: steady steps never allocate.
  track.poses.reserve(50 * 240);
}

void GhostRecorder::FixedUpdate() {
  // At the limit the recording just ends and the poses already taken stay, so the track keeps the
  // start of the run.
  if (!Counting() || track.poses.size() >= GhostTrack::kMaxPoses) return;
  const LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  const CarController* car = spawner ? spawner->car() : nullptr;
  if (!car) return;
  const GameObject& o = car->gameObject();
  track.poses.push_back({o.position(), o.rotation()});
}

}  // namespace vg
