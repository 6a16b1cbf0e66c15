// Level-up popup: the rank reward.
#include "menus/LevelUpMenuManager.h"

#include <string>

#include "profile/Balances.h"

namespace vg {

// Shows the reward and the next rank without changing the profile; paying, raising the rank and
// saving wait for giveReward. With Rank 4 the text reads 5.
void LevelUpMenuManager::OnEnable() {
  store_ = PlayerDataController::Instance;
  playerData = store_ ? &store_->playerData : nullptr;
  if (requiredCoins) requiredCoins->text = std::to_string(Reward);
  if (rankText && playerData) rankText->text = std::to_string(AddClamped(playerData->Rank, 1));
}

void LevelUpMenuManager::giveReward() {
  // Fetched again, so collecting does not depend on OnEnable having found the store.
  store_ = PlayerDataController::Instance;
  if (!store_) return;
  playerData = &store_->playerData;
  playerData->PlayerGold = AddClamped(playerData->PlayerGold, Reward);
  playerData->Rank = AddClamped(playerData->Rank, 1);
  store_->Save();
}

}  // namespace vg
