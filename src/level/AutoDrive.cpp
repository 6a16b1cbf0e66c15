// Autodrive on the player's car.
#include "level/AutoDrive.h"

#include <cmath>

#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarController.h"
#include "profile/MConstants.h"

namespace vg {

// Chooses the layout and pickup for the current mode and starts with a fresh driver. Level n uses
// entry n - 1, so level 3 reads index 2; a number below 1 or past the list leaves the layout null,
// no driver is made, and FixedUpdate returns at once.
void AutoDrive::OnEnable() {
  layout_ = freeDriveLayout;
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
    layout_ = nullptr;
    const std::int32_t n = LevelsManager::instance ? LevelsManager::instance->CurrentLevelNumber() : 0;
    if (n >= 1 && static_cast<std::size_t>(n) <= levelLayouts.size()) layout_ = levelLayouts[static_cast<std::size_t>(n) - 1];
  }
  driver_.reset();
  pickup_.reset();
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL && LevelsManager::instance) {
    const std::int32_t n = LevelsManager::instance->CurrentLevelNumber();
    if (n >= 1 && static_cast<std::size_t>(n) <= levelPickups.size()) pickup_ = levelPickups[static_cast<std::size_t>(n) - 1];
  }
  // The driver keeps a plain pointer to the layout, so layout_ must hold it for as long as the
  // driver is used.
  if (layout_) driver_.emplace(*layout_, settings);
  slowFor_ = 0;
}

void AutoDrive::FixedUpdate() {
  if (!driver_ || !MConstants::isGameStarted || MConstants::isGameOver) return;
  LevelVehicleSpawner* spawner = LevelVehicleSpawner::instance.get();
  CarController* car = spawner ? spawner->car() : nullptr;
  if (!car) return;
  const GameObject& o = car->gameObject();
  // Passed again on every step, so the stop is lifted on the first step after the passenger is
  // picked.
  driver_->StopAt(MConstants::isPassengerPicked ? std::nullopt : pickup_);
  last = driver_->Step(o.position(), o.forward(), car->forwardSpeed);
  car->controls = last;

  // Fallen below every deck, or standing still while it should drive: the reset button.
  const bool fallen = o.position().y < layout_->lowestSurface - 4;
  // Braking at the pickup gives zero throttle, so waiting there does not count as stuck.
  const bool driving = !driver_->finished() && last.throttle > 0 && car->canControl;
  // One step that is faster or not driving sets the count back to zero, so only unbroken slowness
  // reaches stuckSeconds.
  slowFor_ = driving && std::abs(car->forwardSpeed) < 0.5f ? slowFor_ + engine().time().deltaTime : 0;
  if ((fallen || slowFor_ >= stuckSeconds) && !driver_->finished()) {
    ++resets;
    slowFor_ = 0;
    spawner->ResetCar();
    // The reset moves the car, so the old place on the centreline no longer serves as a search
    // start.
    driver_->Relocate();
  }
}

}  // namespace vg
