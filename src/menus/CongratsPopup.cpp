// Congratulations popup: the video reward.
#include "menus/CongratsPopup.h"

#include <string>

#include "profile/Balances.h"

namespace vg {

// Displays the reward when the popup opens and credits it to the saved gold when it is collected.
void CongratsPopup::OnEnable() {
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (requiredCoins) requiredCoins->text = std::to_string(Reward);
}

void CongratsPopup::giveReward() {
  // Fetched again, so paying does not rely on OnEnable having found a store.
  store_ = PlayerDataController::Instance;
  if (!store_) return;
  playerData = &store_->playerData;
  playerData->PlayerGold = AddClamped(playerData->PlayerGold, Reward);
  store_->Save();
}

}  // namespace vg
