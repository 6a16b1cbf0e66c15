// One AddCoins per pickup, each saved.
#include "level/CoinAddedIndicator.h"

#include "level/HudMenuManager.h"
#include "platform/engine/GameObject.h"
#include "profile/Balances.h"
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
  PlayerDataController* store = PlayerDataController::Instance.get();
  if (HudMenuManager* hud = HudMenuManager::instance.get()) {
    hud->AddCoins();  // credits 10 gold and hides the indicator
  } else {
    // The HUD went first while the scene is being taken down: credit as AddCoins would.
    if (store) {
      store->playerData.PlayerGold = AddClamped(store->playerData.PlayerGold, kCoinGold);
    }
    gameObject().SetActive(false);
  }
  if (store) store->Save();
  if (due_ > 0) gameObject().SetActive(true);  // another pickup is still being shown
}

void CoinAddedIndicator::OnDestroy() {
  while (due_ > 0) CreditCoin();
}

}  // namespace vg
