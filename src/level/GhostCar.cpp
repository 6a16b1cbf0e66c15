// The ghost's replay.
#include "level/GhostCar.h"

#include "level/GhostRecorder.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "platform/vehicle/CarController.h"
#include "profile/BestRunsStore.h"
#include "profile/MConstants.h"

namespace vg {

void GhostCar::Start() {
  BestRunsStore* store = BestRunsStore::Instance.get();
  const int level = LevelsManager::instance ? LevelsManager::instance->CurrentLevelNumber() : 0;
  if (store && store->records.ghostOn && MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL && level > 0 &&
      store->records.Find(environment, level))
    track_ = store->LoadGhost(environment, level);
  if (track_ && track_->poses.empty()) track_.reset();
  if (!track_) {
    gameObject().SetActive(false);
    return;
  }
  gameObject().SetPosition(track_->poses.front().position);
  gameObject().SetRotation(track_->poses.front().rotation);
}

void GhostCar::FixedUpdate() {
  if (!track_ || !GhostRecorder::Counting()) return;
  // Sized as the car being driven (spawned by now): the best run's car may have been another,
  // but beside the player the ghost reads as "you, earlier".
  const LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  if (!sized_ && body && spawner && spawner->car()) {
    body->SetLocalScale(spawner->car()->carTemplate.body.size);
    sized_ = true;
  }
  if (step_ >= track_->poses.size()) {
    gameObject().SetActive(false);
    return;
  }
  const GhostPose& pose = track_->poses[step_++];
  gameObject().SetPosition(pose.position);
  gameObject().SetRotation(pose.rotation);
}

}  // namespace vg
