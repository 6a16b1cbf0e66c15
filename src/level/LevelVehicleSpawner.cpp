// Player car spawn, respawn and pause.
#include "level/LevelVehicleSpawner.h"

#include <cstdlib>
#include <string>

#include "level/CheckPointController.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/Vehicles.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/CarUpgrade.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"

namespace vg {

// Start turns the profile's car number, counted from 1, into an index, lets DrivableIndex replace
// a choice that cannot be driven, and leaves the result in selectedCarIndex for Spawn. Spawn takes
// a pose from the game mode's marker, creates the car and hands it to onSpawned and the minimap.
// ResetCar acts on the car the camera follows rather than on car_, and needs the resetPoint held
// by CheckPointController, which Spawn sets in level mode.
void LevelVehicleSpawner::Awake() { instance = this; }

std::int32_t LevelVehicleSpawner::DrivableIndex(std::int32_t wanted) const {
  const auto count = static_cast<std::int32_t>(selectableVehicles.size());
  // With no templates there is nothing to choose from; Spawn's own range check then logs the error
  // and creates no car.
  if (count == 0) return wanted;
  const PlayerDataSerializeable* profile =
      PlayerDataController::Instance ? &PlayerDataController::Instance->playerData : nullptr;
  auto drivable = [&](std::int32_t i) {
    if (i < 0 || i >= count) return false;
    if (!profile) return true;
    const auto& cars = profile->CarsList;
    // A template for which the profile has no entry counts as locked.
    return static_cast<std::size_t>(i) < cars.size() && !cars[static_cast<std::size_t>(i)].isLocked;
  };
  if (drivable(wanted)) return wanted;
  // Nearest by car number; the lower one first on a tie.
  std::int32_t found = -1;
  // The bound lets the search reach every template even from an index outside the list. With 5
  // cars and wanted 7, d = 3 tries index 4 first, and index 0 would come at d = 7, within the
  // limit of 12.
  for (std::int32_t d = 1; d <= count + std::abs(wanted) && found < 0; ++d) {
    if (drivable(wanted - d)) found = wanted - d;
    else if (drivable(wanted + d)) found = wanted + d;
  }
  // With every car locked the first one is driven anyway, so Spawn still gets a valid index.
  if (found < 0) found = 0;
  engine().log().Warning("Car " + std::to_string(wanted + 1) + " cannot be driven (" +
                         (wanted < 0 || wanted >= count ? "no such car" : "locked") + "); driving car " +
                         std::to_string(found + 1));
  return found;
}

void LevelVehicleSpawner::Start() {
  if (PlayerDataController::Instance)
    selectedCarIndex = PlayerDataController::Instance->playerData.CurrentSelectedVehicle - 1;
  selectedCarIndex = DrivableIndex(selectedCarIndex);
  VehicleSettings::Instance().behaviorType = static_cast<VehicleSettings::BehaviorType>(0);
  Spawn();
  if (AdsManager* ads = AdsManager::instance.get()) {
    if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) ads->RemoveBanner();
    else ads->RequestBanner();
    ads->RequestInterstitial();
  }
}

void LevelVehicleSpawner::Spawn() {
  LevelsManager* levels = LevelsManager::instance.get();
  Vector3 position;
  Quaternion rotation;
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE) {
    if (levels && levels->freeModeSpawnPoint) {
      position = levels->freeModeSpawnPoint->position();
      rotation = levels->freeModeSpawnPoint->rotation();
    }
    if (levels && levels->freeMode) levels->freeMode->SetActive(true);
  } else {
    if (levels && levels->freeMode) levels->freeMode->SetActive(false);
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (level && level->LastKnownPosition) {
      position = level->LastKnownPosition->position();
      rotation = level->LastKnownPosition->rotation();
      // Gives ResetCar a place to return to from the start of the level.
      if (CheckPointController::instance) CheckPointController::instance->resetPoint = level->LastKnownPosition;
      // Only the marker object is switched off; resetPoint still refers to it, and ResetCar reads
      // its pose from there.
      level->LastKnownPosition->SetActive(false);
    }
  }
  if (selectedCarIndex < 0 || static_cast<std::size_t>(selectedCarIndex) >= selectableVehicles.size()) {
    engine().log().Error("No car template " + std::to_string(selectedCarIndex + 1) + " to spawn");
    return;
  }
  const auto i = static_cast<std::size_t>(selectedCarIndex);
  CarStats stats = i < authoredStats.size() ? authoredStats[i] : CarStats{};
  // The profile's stats win over the authored ones; an index found in neither list leaves default
  // stats.
  if (PlayerDataController::Instance && i < PlayerDataController::Instance->playerData.CarsList.size()) {
    stats = StatsOf(PlayerDataController::Instance->playerData.CarsList[i]);
  }
  CarController& spawned = SpawnVehicle(engine(), selectableVehicles[i], stats, position, rotation);
  car_ = spawned;
  // car_ is set before this call, so a callback that asks car() already gets the new car.
  if (onSpawned) onSpawned(spawned);
  if (minimap) minimap->SetTarget(&spawned.gameObject());
}

void LevelVehicleSpawner::ResetCar() {
  const CarCamera* camera = engine().FindObjectOfType<CarCamera>(true);
  CarController* followed = camera ? camera->playerCar.get() : nullptr;
  if (!followed) return;
  const CheckPointController* chain = CheckPointController::instance.get();
  if (!chain || !chain->resetPoint) return;
  // At rest 3 m above the reset point, the wheels stopped and a trailer back on its hitch.
  followed->PlaceAtRest(chain->resetPoint->position() + Vector3{0, 3, 0}, chain->resetPoint->rotation());
  if (MConstants::CurrentGameMode != MConstants::GAME_MODES::FREE) return;
  ++countAd;
  // Every second free-drive reset asks for an advertisement (countAd 2, 4, 6), and the pause
  // screen opens only when ShowResetAd returns true.
  if (countAd % 2 == 0 && AdsManager::instance && AdsManager::instance->ShowResetAd()) PauseGame();
}

void LevelVehicleSpawner::PauseGame() {
  if (PauseMenu) PauseMenu->SetActive(true);
}

}  // namespace vg
