// Purchase and reward popups.
#include "menus/scene/PurchasePopupsBuilder.h"

#include <string>

#include "menus/scene/SceneWidgets.h"

namespace vg {

// Builds the popups for buying, for lacking coins and for collecting a reward, each on top of the
// backdrop, title and Close button of MakePopup(). All of them have a child named RequiredCoins,
// so a search by that name has to start from the popup meant.
GameObject& BuildCarUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "CarUnlockPopup", "Unlock car");
  MakeText(ctx.engine, popup, "RequiredCoins", "0");
  MakeButton(ctx.engine, popup, "ConfirmButton", "Unlock");
  return popup;
}

GameObject& BuildCarUpgradePopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "CarUpgradePopup", "Upgrade car");
  MakeText(ctx.engine, popup, "RequiredCoins", "0");
  MakeButton(ctx.engine, popup, "ConfirmButton", "Upgrade");
  return popup;
}

GameObject& BuildOutOfCashPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "OutOfCashPopup", "Not enough coins");
  MakeText(ctx.engine, popup, "TotalCoins", "0");
  MakeText(ctx.engine, popup, "RequiredCoins", "0");
  return popup;
}

// RequiredCoins holds the reward here, not a price. It is written once, while building, so a later
// change of the content does not reach it.
GameObject& BuildCongratsPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "CongratsPopup", "Congratulations");
  MakeText(ctx.engine, popup, "RequiredCoins", std::to_string(ctx.content.rewards.congratsReward));
  MakeButton(ctx.engine, popup, "CollectButton", "Collect");
  return popup;
}

// The reward is fixed at build time as in the congratulations popup, while the rank 2 is only a
// starting text.
GameObject& BuildLevelUpPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "LevelUpPopup", "Rank up");
  MakeText(ctx.engine, popup, "RequiredCoins", std::to_string(ctx.content.rewards.levelUpReward));
  MakeText(ctx.engine, popup, "RankText", "2");
  MakeButton(ctx.engine, popup, "CollectButton", "Collect");
  return popup;
}

}  // namespace vg
