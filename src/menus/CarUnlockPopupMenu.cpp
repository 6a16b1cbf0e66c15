// Car purchase and upgrade confirmations: the price shown.
#include "menus/CarUnlockPopupMenu.h"

#include <string>

#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"

namespace vg {

// Looks up the profile and the selected car afresh each time the popup is enabled, then writes one
// price, UpgradePrice when isUpgrade is set and UnlockPrice otherwise. Without a store or a car
// the text stays as it was.
void CarUnlockPopupMenu::OnEnable() {
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (!playerData || !requiredCoins) return;
  const PlayerCar* car =
      NearestCar(*playerData, playerData->CurrentSelectedVehicle, "Car popup: CurrentSelectedVehicle", engine().log());
  if (!car) return;
  requiredCoins->text = std::to_string(isUpgrade ? car->UpgradePrice : car->UnlockPrice);
}

}  // namespace vg
