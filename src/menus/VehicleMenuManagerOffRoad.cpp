// Off-road garage screen: instant browsing with the lift, the locked-car fallback, buying.
#include "menus/VehicleMenuManagerOffRoad.h"

#include <algorithm>
#include <string>

#include "menus/GarageActions.h"
#include "menus/MainMenuManager.h"
#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Keeps one garage car visible and the profile's selected number in step with it. OnEnable() takes
// the profile, fixes the browse range and settles the first car; Browse() then moves currentCar
// and writes it back. After a change refreshContent() brings the lock, the buy button and the
// price in line with the selected car. OnEnable() has to run first, because until then Profile()
// returns null and browsing and buying do nothing.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

// playerData points into the store, so it is handed out only while store_ still tests true.
// Browsing, refreshing and buying come through here instead of using the raw pointer.
PlayerDataSerializeable* VehicleMenuManagerOffRoad::Profile() { return store_ ? playerData : nullptr; }

GameObject* VehicleMenuManagerOffRoad::CarObject(int number) const { return GarageCarObject(GarageCars, number); }

PlayerCar* VehicleMenuManagerOffRoad::SelectedCar() {
  PlayerDataSerializeable* profile = Profile();
  if (!profile) return nullptr;
  return NearestCar(*profile, profile->CurrentSelectedVehicle, "Off-road garage: CurrentSelectedVehicle",
                    engine().log());
}

void VehicleMenuManagerOffRoad::OnEnable() {
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (!playerData) {
    engine().log().Error("Off-road garage: no profile store; nothing to show");
    return;
  }
  Log& log = engine().log();
  maxCars = static_cast<int>(GarageCars.size());
  // Each browsable number must index both lists: 5 objects with 3 profile cars give 1..3, while 3
  // objects with 5 profile cars keep 1..3 from the objects.
  if (playerData->CarsList.size() < GarageCars.size()) {
    maxCars = static_cast<int>(playerData->CarsList.size());
    log.Warning("Off-road garage: " + std::to_string(GarageCars.size()) + " car objects but " +
                std::to_string(playerData->CarsList.size()) + " cars in the profile; browsing cars 1.." +
                std::to_string(maxCars));
  }
  // Leaves before the selection is checked and used as an index; Browse() later refuses too, since
  // maxCars is below minCars.
  if (maxCars == 0) {
    log.Warning("Off-road garage: no car to show");
    refreshContent();
    return;
  }
  const auto count = static_cast<std::size_t>(maxCars);
  playerData->CurrentSelectedVehicle =
      CheckedNumber(playerData->CurrentSelectedVehicle, count, "Off-road garage: CurrentSelectedVehicle", log);
  currentCar = playerData->CurrentSelectedVehicle;
  if (playerData->CarsList[static_cast<std::size_t>(currentCar - 1)].isLocked) {
    const int fallback =
        CheckedNumber(playerData->LastUnlockedVehicle, count, "Off-road garage: LastUnlockedVehicle", log);
    currentCar = fallback;
    playerData->CurrentSelectedVehicle = fallback;
  }
  // A locked car browsed to last time is still standing there; only the car on show stays.
  for (int n = minCars; n <= static_cast<int>(GarageCars.size()); ++n)
    if (GameObject* car = CarObject(n); car && n != playerData->CurrentSelectedVehicle) car->SetActive(false);
  if (GameObject* car = CarObject(playerData->CurrentSelectedVehicle)) car->SetActive(true);
  refreshContent();
}

void VehicleMenuManagerOffRoad::refreshContent() {
  PlayerDataSerializeable* profile = Profile();
  PlayerCar* car = SelectedCar();
  if (!profile || !car) {
    SetActive(BuyButton, false);
    SetActive(carLock, false);
    return;
  }
  SetActive(BuyButton, car->isLocked);
  SetActive(carLock, car->isLocked);
  // Recorded only for unlocked cars, so browsing from unlocked car 2 to locked car 3 keeps 2 as
  // the number OnEnable() falls back to.
  if (!car->isLocked) profile->LastUnlockedVehicle = profile->CurrentSelectedVehicle;
  if (BuyPrice) BuyPrice->text = std::to_string(car->UnlockPrice);
}

void VehicleMenuManagerOffRoad::loadNextCar() { Browse(true); }
void VehicleMenuManagerOffRoad::loadPreviousCar() { Browse(false); }

void VehicleMenuManagerOffRoad::Browse(bool next) {
  if (!isMoveAble) return;
  PlayerDataSerializeable* profile = Profile();
  if (!profile || maxCars < minCars) {
    engine().log().Warning("Off-road garage: no car to browse to");
    return;
  }
  // Set only after the profile check, so a refused browse starts no lockout. Further taps are
  // ignored until makeMoveAble() runs.
  isMoveAble = false;
  if (next)
    Invoke("makeMoveAble", &VehicleMenuManagerOffRoad::makeMoveAble, nextLockout);
  else
    Invoke("makeMoveAble", &VehicleMenuManagerOffRoad::makeMoveAble, previousLockout);
  previousCar = currentCar;
  // The range wraps at both ends: with maxCars 3, next from 3 gives 1 and previous from 1 gives 3.
  if (next)
    currentCar = currentCar >= maxCars ? minCars : currentCar + 1;
  else
    currentCar = currentCar <= minCars ? maxCars : currentCar - 1;
  profile->CurrentSelectedVehicle = currentCar;
  // Hiding comes before showing because with a single car both numbers are 1; the other order
  // would leave that car hidden.
  if (GameObject* leaving = CarObject(previousCar)) leaving->SetActive(false);
  if (GameObject* shown = CarObject(currentCar)) {
    shown->SetActive(true);
    Vector3 p = shown->position();
    // Added to the car's present position, so showings add up: two of them raise it by 0.4 if
    // nothing else moves it.
    p.y += lift;
    shown->SetPosition(p);
  }
  refreshContent();
}

void VehicleMenuManagerOffRoad::makeMoveAble() { isMoveAble = true; }

void VehicleMenuManagerOffRoad::Unlock() {
  PlayerDataSerializeable* profile = Profile();
  PlayerCar* car = SelectedCar();
  if (!profile || !car) return;
  PayForCar(*profile, *car);
  // Copied before the save and the refresh, so the report does not rely on the car reference after
  // them.
  const int carId = car->ID;
  store_->Save();
  if (menuManger) menuManger->RefreshData();
  refreshContent();
  ReportCarEvent("Unlock", carId);
}

void VehicleMenuManagerOffRoad::ShowRewardedAdd() { RequestGarageCoinVideo(); }

}  // namespace vg
