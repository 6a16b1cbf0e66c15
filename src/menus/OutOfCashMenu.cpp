// Out-of-cash popup: the shortfall and the balance.
#include "menus/OutOfCashMenu.h"

#include <string>

#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"
#include "profile/Balances.h"

namespace vg {

// Fills the popup's heading, shortfall and balance from the profile. OnEnable writes the gold
// version, picking car or environment by the static isCarBuy, so that flag must be set before the
// popup is activated. ShowCashShortfall then overwrites the texts with the cash version, using the
// store_ and playerData that OnEnable took.
void OutOfCashMenu::OnEnable() {
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (!playerData) return;
  Log& log = engine().log();
  std::int32_t price = 0;
  if (isCarBuy) {
    if (const PlayerCar* car =
            NearestCar(*playerData, playerData->CurrentSelectedVehicle, "Out of cash: CurrentSelectedVehicle", log))
      price = car->UnlockPrice;
  } else if (const PlayerEnvironment* environment = NearestEnvironment(
                 *playerData, playerData->CurrentEnvironment, "Out of cash: CurrentEnvironment", log)) {
    price = environment->UnlockPrice;
  }
  // A price of 300 against 120 gold shows 180 missing. When no entry was found, price is still 0.
  Show("Not enough gold", SubtractClamped(price, playerData->PlayerGold), playerData->PlayerGold);
}

void OutOfCashMenu::ShowCashShortfall() {
  if (!store_) return;
  const PlayerCar* car = NearestCar(*playerData, playerData->CurrentSelectedVehicle,
                                    "Out of cash: CurrentSelectedVehicle", engine().log());
  const std::int32_t price = car ? car->UpgradePrice : 0;
  Show("Not enough cash", SubtractClamped(price, playerData->PlayerCash), playerData->PlayerCash);
}

void OutOfCashMenu::Show(const char* heading, std::int32_t missing, std::int32_t balance) {
  if (title) title->text = heading;
  if (requiredCoins) requiredCoins->text = std::to_string(missing);
  if (totalCoins) totalCoins->text = std::to_string(balance);
}

}  // namespace vg
