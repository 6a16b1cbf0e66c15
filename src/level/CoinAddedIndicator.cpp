// One AddCoins per pickup, each saved.
#include "level/CoinAddedIndicator.h"

#include "level/HudMenuManager.h"
#include "platform/engine/GameObject.h"
#include "profile/PlayerDataController.h"

namespace vg {

void CoinAddedIndicator::Show() {
  ++due_;
  gameObject().SetActive(true);
  // A delayed call runs even while the indicator is hidden, so no credit is ever dropped.
  Invoke("CreditCoin", &CoinAddedIndicator::CreditCoin, showSeconds);
}

void CoinAddedIndicator::CreditCoin() {
  if (due_ <= 0) return;
  --due_;
  if (HudMenuManager* hud = HudMenuManager::instance.get()) {
    hud->AddCoins();  // credits 10 gold and hides the indicator
  } else {
    gameObject().SetActive(false);
  }
  if (PlayerDataController* store = PlayerDataController::Instance.get()) store->Save();
  if (due_ > 0) gameObject().SetActive(true);  // another pickup is still being shown
}

}  // namespace vg
