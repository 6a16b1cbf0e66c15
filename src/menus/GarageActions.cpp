// Garage actions shared by both garage variants.
#include "menus/GarageActions.h"

#include <string>

#include "profile/Balances.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {

// Gives the garages stateless helpers that look up a car object, pay for a car in the profile, and
// pass requests to the ad and analytics services when those exist.
GameObject* GarageCarObject(const std::vector<Ref<GameObject>>& cars, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > cars.size()) return nullptr;
  return cars[static_cast<std::size_t>(number - 1)].get();
}

void PayForCar(PlayerDataSerializeable& profile, PlayerCar& car) {
  // The price is not compared with the gold here; GarageGates::OpenCarUnlockPopup does that before
  // it opens the confirmation.
  profile.PlayerGold = SubtractClamped(profile.PlayerGold, car.UnlockPrice);
  car.isLocked = false;
}

void ReportCarEvent(std::string_view eventName, int carId) {
  if (AnalyticsScript::instance)
    AnalyticsScript::instance->AddAnalyticsEvent(std::string(eventName),
                                                 AnalyticsParameters{{"CarId", std::to_string(carId)}});
}

void RequestGarageCoinVideo() {
  // Set before the request because the level grid shares this flag and sets it to true for its own
  // video.
  AdsManager::isUnLockLevel = false;
  if (AdsManager::instance) AdsManager::instance->ShowRewardedAdd();
  if (AnalyticsScript::instance)
    AnalyticsScript::instance->AddAnalyticsEvent("ShowRewardedAdd", AnalyticsParameters{{"Positon", "Garage"}});
}

}  // namespace vg
