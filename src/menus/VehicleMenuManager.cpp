// Garage screen: browsing with the drive-away switch, content refresh, purchases.
#include "menus/VehicleMenuManager.h"

#include <algorithm>
#include <string>

#include "menus/CarDisplayAnimation.h"
#include "menus/GarageActions.h"
#include "menus/MainMenuManager.h"
#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"
#include "profile/Balances.h"
#include "profile/CarUpgrade.h"

namespace vg {
namespace {

// Runs the garage by car number: the selection lives in the profile, and each step looks up the
// scene object or the car record it needs. Showing the screen takes hold of the store, without
// which browsing and purchases do nothing. Browsing changes the selection and the displayed
// content at once, while the stage follows later: the per-frame update drives the outgoing car
// towards the target, then parks it and shows the new one. A purchase edits the selected record,
// saves, refreshes the screen and reports the event.
void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const Ref<Text>& text, std::int32_t value) {
  if (text) text->text = std::to_string(value);
}

void FillBars(const std::vector<Ref<Image>>& bars, float value, float maximum) {
  for (std::size_t i = 0; i < bars.size(); ++i)
    if (bars[i]) bars[i]->fillAmount = VehicleMenuManager::BarFill(value, maximum, i != 1);
}

// Answers the goal itself once it is within one step, so the car cannot overshoot: with 6 units
// left and a step of 0.5 it moves 0.5, with 0.3 left it lands on the goal.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
  const Vector3 delta = to - from;
  const float distance = delta.magnitude();
  if (distance <= maxStep || distance == 0.0f) return to;
  return from + delta / distance * maxStep;
}

}  // namespace

// A current value of 110 against a maximum of 220 fills 0.5. The result is not capped here, and
// the maximum must not be zero.
float VehicleMenuManager::BarFill(float value, float maximum, bool preview) {
  return (preview ? UpgradedStat(value) : value) / maximum;
}

// playerData points into the store, so it is handed out only while store_ is set.
PlayerDataSerializeable* VehicleMenuManager::Profile() { return store_ ? playerData : nullptr; }

int VehicleMenuManager::CarCount() {
  PlayerDataSerializeable* profile = Profile();
  if (!profile) return 0;
  // The smallest of the three, so every number in 1..count has both a profile entry and a scene
  // slot: four cars in the profile and six in the scene give 4.
  const std::size_t n = std::min({static_cast<std::size_t>(maxCars), profile->CarsList.size(), GarageCars.size()});
  return static_cast<int>(n);
}

GameObject* VehicleMenuManager::CarObject(int number) const { return GarageCarObject(GarageCars, number); }

// Clamps to the whole profile list, not to CarCount, and does not write the corrected number back.
PlayerCar* VehicleMenuManager::SelectedCar() {
  PlayerDataSerializeable* profile = Profile();
  if (!profile) return nullptr;
  return NearestCar(*profile, profile->CurrentSelectedVehicle, "Garage: CurrentSelectedVehicle", engine().log());
}

void VehicleMenuManager::OnEnable() {
  isMoveAble = true;
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (!playerData) {
    engine().log().Error("Garage: no profile store; nothing to show");
    return;
  }
  const int count = CarCount();
  if (count < maxCars) {
    engine().log().Warning("Garage: " + std::to_string(playerData->CarsList.size()) + " cars in the profile and " +
                           std::to_string(GarageCars.size()) + " in the scene; browsing cars 1.." +
                           std::to_string(count));
  }
  // The corrected number is stored, so later lookups agree with the car on stage. With no cars
  // this is skipped, as the check would answer 0 and overwrite the selection.
  if (count > 0)
    playerData->CurrentSelectedVehicle =
        CheckedNumber(playerData->CurrentSelectedVehicle, static_cast<std::size_t>(count),
                      "Garage: CurrentSelectedVehicle", engine().log());
  currentCar = playerData->CurrentSelectedVehicle;
  ShowCar(currentCar);
  refreshContent();
}

void VehicleMenuManager::OnDisable() {
  PlayerDataSerializeable* profile = Profile();
  if (!profile) return;
  // A switch cut short by closing the screen is abandoned: its outgoing car is parked.
  if (move) {
    move = false;
    Park(previousCar);
  }
  // During a switch this is the incoming car, since browsing moves the selection before that car
  // is shown.
  if (GameObject* car = CarObject(profile->CurrentSelectedVehicle)) {
    if (target) car->SetPosition(target->position());
    car->SetActive(false);
  }
}

void VehicleMenuManager::Update() {
  if (!move) return;
  GameObject* outgoing = CarObject(previousCar);
  // With no outgoing car or no target, the switch ends at once instead of never finishing.
  if (outgoing && target) {
    const Vector3 goal = target->position();
    // Coming within arrivalDistance is enough. At the default speed of 10, a car starting 12 units
    // away drives 10 of them, about one second.
    if (Vector3::Distance(outgoing->position(), goal) >= arrivalDistance) {
      outgoing->SetPosition(MoveTowards(outgoing->position(), goal, speed * engine().time().deltaTime));
      return;
    }
  }
  move = false;
  // Parking must come before showing: with a single car, the outgoing and incoming car are the
  // same object, and the reverse order would leave it hidden.
  Park(previousCar);
  ShowCar(currentCar);
}

void VehicleMenuManager::refreshContent() {
  PlayerCar* car = SelectedCar();
  if (!car) {
    SetActive(BuyButton, false);
    SetActive(UpgradeButton, false);
    SetActive(FullyUpgradedButton, false);
    SetActive(carLock, false);
    return;
  }
  // Exactly one of the three buttons is shown; a locked car shows the buy button even if it is
  // marked fully upgraded.
  SetActive(BuyButton, car->isLocked);
  SetActive(carLock, car->isLocked);
  SetActive(UpgradeButton, !car->isLocked && !car->isFullyUpgraded);
  SetActive(FullyUpgradedButton, !car->isLocked && car->isFullyUpgraded);
  SetText(BuyPrice, car->UnlockPrice);
  SetText(UpgradePrice, car->UpgradePrice);
  FillBars(SpeedBars, car->Speed, MAX_SPEED);
  FillBars(AccBars, car->Acceleration, MAX_ACC);
  FillBars(CtrlBars, car->Control, MAX_CTRL);
  FillBars(N2oBars, car->N2O, MAX_N2O);
}

void VehicleMenuManager::loadNextCar() { Browse(true); }
void VehicleMenuManager::loadPreviousCar() { Browse(false); }

void VehicleMenuManager::Browse(bool next) {
  if (!isMoveAble) return;
  PlayerDataSerializeable* profile = Profile();
  const int count = CarCount();
  if (!profile || count == 0) {
    engine().log().Warning("Garage: no car to browse to");
    return;
  }
  isMoveAble = false;
  // The lockout runs from the press, not from the end of the switch, so a long drive can still be
  // under way when browsing opens again.
  Invoke("makeMoveAble", &VehicleMenuManager::makeMoveAble, browseLockout);
  // A switch still under way when the next one starts: its outgoing car leaves the stage at
  // once instead of being left standing where it stopped.
  if (move) Park(previousCar);
  previousCar = currentCar;
  // Wraps at both ends: with five cars, next from 5 gives 1 and previous from 1 gives 5.
  if (next)
    currentCar = currentCar >= count ? minCars : currentCar + 1;
  else
    currentCar = currentCar <= minCars ? count : currentCar - 1;
  // Set before the refresh, which reads the selection to show the incoming car's prices and stats.
  // Browsing itself does not save the profile.
  profile->CurrentSelectedVehicle = currentCar;
  move = true;
  refreshContent();
}

void VehicleMenuManager::makeMoveAble() { isMoveAble = true; }

void VehicleMenuManager::ShowCar(int number) {
  GameObject* car = CarObject(number);
  if (!car) return;
  if (auto* animation = car->GetComponent<CarDisplayAnimation>()) animation->setEnabled(true);
  car->SetActive(true);
}

void VehicleMenuManager::Park(int number) {
  if (GameObject* car = CarObject(number)) {
    car->SetPosition(parkPosition);
    car->SetActive(false);
  }
}

// Uses store_ unchecked, so callers must first have obtained a profile.
void VehicleMenuManager::AfterPurchase() {
  store_->Save();
  if (menuManger) menuManger->RefreshData();
  refreshContent();
}

// Checks neither the cash, the lock nor the level itself; that must be settled before the call.
void VehicleMenuManager::upgrade() {
  PlayerDataSerializeable* profile = Profile();
  PlayerCar* car = SelectedCar();
  if (!profile || !car) return;
  profile->PlayerCash = SubtractClamped(profile->PlayerCash, car->UpgradePrice);
  car->UpgradeLevel = AddClamped(car->UpgradeLevel, 1);
  SetStats(*car, Upgraded(StatsOf(*car)));
  // The upgrade from level 4 to 5 sets the flag, and the refresh then swaps the upgrade button for
  // the fully upgraded one.
  if (car->UpgradeLevel > 4) car->isFullyUpgraded = true;
  // Copied before the save and refresh, so the report does not rely on the car pointer afterwards.
  const int carId = car->ID;
  AfterPurchase();
  ReportCarEvent("Upgrade", carId);
}

// Acts on the selected number, so during a switch it buys the incoming car, whose price is already
// on show.
void VehicleMenuManager::Unlock() {
  PlayerDataSerializeable* profile = Profile();
  PlayerCar* car = SelectedCar();
  if (!profile || !car) return;
  PayForCar(*profile, *car);
  const int carId = car->ID;
  AfterPurchase();
  ReportCarEvent("Unlock", carId);
}

void VehicleMenuManager::ShowRewardedAdd() { RequestGarageCoinVideo(); }

}  // namespace vg
