// Free-gold popup: the offer and the coin video request.
#include "menus/FreeGoldPopup.h"

#include <string>

#include "menus/CongratsPopup.h"
#include "services/AdsManager.h"

namespace vg {

void FreeGoldPopup::OnEnable() {
  if (rewardText && congrats) rewardText->text = std::to_string(congrats->Reward);
}

void FreeGoldPopup::WatchVideo() {
  AdsManager::isUnLockLevel = false;
  if (AdsManager::instance) AdsManager::instance->ShowRewardedAdd();
}

}  // namespace vg
