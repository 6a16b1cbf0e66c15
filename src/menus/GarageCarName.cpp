// Name and upgrade count of the garage's car.
#include "menus/GarageCarName.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "profile/PlayerDataController.h"

namespace vg {

void GarageCarName::OnEnable() {
  shown_ = false;
  Refresh();
}

void GarageCarName::Update() { Refresh(); }

void GarageCarName::Refresh() {
  const PlayerDataController* store = PlayerDataController::Instance.get();
  if (!store) return;
  const PlayerDataSerializeable& p = store->playerData;
  const int car = p.CurrentSelectedVehicle;
  const bool known = car >= 1 && static_cast<std::size_t>(car) <= p.CarsList.size();
  const bool locked = known && p.CarsList[static_cast<std::size_t>(car - 1)].isLocked;
  const int level = known ? p.CarsList[static_cast<std::size_t>(car - 1)].UpgradeLevel : 0;
  // Written only on a change, so a steady screen allocates nothing.
  if (shown_ && car == shownCar_ && locked == shownLocked_ && level == shownLevel_) return;
  shown_ = true;
  shownCar_ = car;
  shownLocked_ = locked;
  shownLevel_ = level;
  if (name) {
    // A saved number outside the cars (a damaged save) is shown as it is, never indexed.
    const bool named = car >= 1 && static_cast<std::size_t>(car) <= names.size() &&
                       !names[static_cast<std::size_t>(car) - 1].empty();
    name->text = named ? names[static_cast<std::size_t>(car) - 1] : "Car " + std::to_string(car);
  }
  if (upgrades) {
    upgrades->gameObject().SetActive(known && !locked);
    upgrades->text = "Upgrades " + std::to_string(std::min(level, maxUpgrades)) + " of " + std::to_string(maxUpgrades);
  }
}

}  // namespace vg
