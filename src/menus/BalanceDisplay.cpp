// Balances shown beside a purchase.
#include "menus/BalanceDisplay.h"

#include <string>

#include "profile/PlayerDataController.h"

namespace vg {

void BalanceDisplay::OnEnable() {
  shown_ = false;
  Refresh();
}

void BalanceDisplay::Update() { Refresh(); }

void BalanceDisplay::Refresh() {
  const PlayerDataController* store = PlayerDataController::Instance.get();
  if (!store) return;
  const PlayerDataSerializeable& p = store->playerData;
  // Written only on a change, so a steady screen allocates nothing.
  if (shown_ && p.PlayerGold == shownGold_ && p.PlayerCash == shownCash_) return;
  shown_ = true;
  shownGold_ = p.PlayerGold;
  shownCash_ = p.PlayerCash;
  if (gold) gold->text = std::to_string(shownGold_);
  if (cash) cash->text = std::to_string(shownCash_);
}

}  // namespace vg
