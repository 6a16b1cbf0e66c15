// Purchase and reward popups. Each confirm button also closes its popup; each collect
// button also closes its popup and refreshes the balances, so one watched video pays once.
#include "scenes/ui/PurchasePopupsBuilder.h"

#include <string>

#include "menus/CarUnlockPopupMenu.h"
#include "menus/CongratsPopup.h"
#include "menus/FreeGoldPopup.h"
#include "menus/LevelUpMenuManager.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "menus/VehicleMenuManager.h"
#include "menus/VehicleMenuManagerOffRoad.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {

// The garage controllers on the garage screen (the scene holds one of the two).
struct Garages {
  // At most one is expected to be set, and either may be null, so handlers test before calling.
  // They copy this struct, so it need not outlive the builder.
  Ref<VehicleMenuManager> main;
  Ref<VehicleMenuManagerOffRoad> offRoad;
};

// The garage screen must be in its menu slot before the popups are built, because the lookup
// happens once here and not on the click. With no screen there, both references stay null.
Garages FindGarages(UISceneContext& ctx) {
  const auto slot = static_cast<std::size_t>(MenuNames::VEHICLE_MENU);
  Garages g;
  if (slot < ctx.menu.menusList.size() && ctx.menu.menusList[slot]) {
    g.main = ctx.menu.menusList[slot]->GetComponent<VehicleMenuManager>();
    g.offRoad = ctx.menu.menusList[slot]->GetComponent<VehicleMenuManagerOffRoad>();
  }
  return g;
}

// `step`, then the popup closes; with `refresh` the balance texts follow.
std::function<void()> ThenClose(MainMenuManager& menu, std::function<void()> step, bool refresh) {
  // The step runs first, so a reward is given before the balances are refreshed. It runs even if
  // the menu is gone, and it must not be an empty function, since calling one throws.
  return [m = Ref<MainMenuManager>(menu), step = std::move(step), refresh] {
    step();
    if (!m) return;
    m->CloseSubMenu();
    if (refresh) m->RefreshData();
  };
}

// Shared by the unlock and upgrade popups; isUpgrade sets the controller's mode and picks the
// currency in the caption, cash for an upgrade and gold for an unlock.
GameObject& BuildCarPricePopup(UISceneContext& ctx, std::string name, std::string title, bool isUpgrade,
                               std::function<void()> confirm, std::string label) {
  GameObject& popup = MakePopup(ctx, std::move(name), std::move(title));
  auto& controller = popup.AddComponent<CarUnlockPopupMenu>();
  controller.isUpgrade = isUpgrade;
  controller.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", "0");
  // Caption halves the 280-unit cell: 140 for the words on the left, 140 for the number on the
  // right.
  Caption(ctx.engine, *controller.requiredCoins, isUpgrade ? "Price in cash" : "Price in gold", CaptionSide::Left);
  MakeButton(ctx.engine, popup, "ConfirmButton", std::move(label), ThenClose(ctx.menu, std::move(confirm), false));
  return popup;
}

}  // namespace

GameObject& BuildCarUnlockPopup(UISceneContext& ctx) {
  const Garages g = FindGarages(ctx);
  // The handler keeps its own copy of the references, and the main controller is preferred if both
  // are set.
  return BuildCarPricePopup(ctx, "CarUnlockPopup", "Unlock car", false, [g] {
    if (g.main) g.main->Unlock();
    else if (g.offRoad) g.offRoad->Unlock();
  }, "Unlock");
}

GameObject& BuildCarUpgradePopup(UISceneContext& ctx) {
  const Garages g = FindGarages(ctx);
  // Upgrades go to the main controller alone.
  return BuildCarPricePopup(ctx, "CarUpgradePopup", "Upgrade car", true, [g] {
    if (g.main) g.main->upgrade();
  }, "Upgrade");
}

GameObject& BuildOutOfCashPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "OutOfCashPopup", "Not enough coins");
  auto& controller = popup.AddComponent<OutOfCashMenu>();
  // Reuses the title MakePopup made, so the controller holds the text the popup already shows.
  if (GameObject* title = popup.Find("Title")) controller.title = title->GetComponent<Text>();
  controller.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", "0");
  Caption(ctx.engine, *controller.requiredCoins, "Missing", CaptionSide::Left);
  controller.totalCoins = MakeText(ctx.engine, popup, "TotalCoins", "0");
  Caption(ctx.engine, *controller.totalCoins, "You have", CaptionSide::Left);
  return popup;
}

GameObject& BuildCongratsPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "CongratsPopup", "Congratulations");
  auto& controller = popup.AddComponent<CongratsPopup>();
  // Set before the text below, which is made from this field: a reward of 500 starts as "500".
  controller.Reward = ctx.content.rewards.congratsReward;
  controller.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", std::to_string(controller.Reward));
  Caption(ctx.engine, *controller.requiredCoins, "Reward in gold", CaptionSide::Left);
  // The handler holds a reference that is tested on the click; if the controller is gone, nothing
  // is paid but the popup still closes.
  MakeButton(ctx.engine, popup, "CollectButton", "Collect",
             ThenClose(ctx.menu, [c = Ref<CongratsPopup>(controller)] { if (c) c->giveReward(); }, true));
  return popup;
}

GameObject& BuildLevelUpPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "LevelUpPopup", "Rank up");
  auto& controller = popup.AddComponent<LevelUpMenuManager>();
  // Level-up has its own amount in the content, separate from the congratulations reward.
  controller.Reward = ctx.content.rewards.levelUpReward;
  controller.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", std::to_string(controller.Reward));
  Caption(ctx.engine, *controller.requiredCoins, "Reward in gold", CaptionSide::Left);
  // The starting text is only an initial value; the controller gets the widget through rankText.
  controller.rankText = MakeText(ctx.engine, popup, "RankText", "2");
  Caption(ctx.engine, *controller.rankText, "New rank", CaptionSide::Left);
  MakeButton(ctx.engine, popup, "CollectButton", "Collect",
             ThenClose(ctx.menu, [c = Ref<LevelUpMenuManager>(controller)] { if (c) c->giveReward(); }, true));
  return popup;
}

std::function<void()> AddFreeGoldOffer(UISceneContext& ctx, GameObject& popup) {
  auto& offer = popup.AddComponent<FreeGoldPopup>();
  const auto slot = static_cast<std::size_t>(SubMenuNames::CONGRATS_POPUP);
  // The size is tested before indexing, and an empty slot leaves congrats unset, which is why the
  // congratulations popup has to be built first.
  if (slot < ctx.menu.subMenusList.size() && ctx.menu.subMenusList[slot])
    offer.congrats = ctx.menu.subMenusList[slot]->GetComponent<CongratsPopup>();
  // Read from the same content value that BuildCongratsPopup stores as its Reward, so the offer
  // and the payout show the same amount when built.
  offer.rewardText = MakeText(ctx.engine, popup, "Reward", std::to_string(ctx.content.rewards.congratsReward));
  Caption(ctx.engine, *offer.rewardText, "Reward in gold", CaptionSide::Left);
  // Unlike the ThenClose handlers, this one only calls WatchVideo; it neither closes the popup nor
  // refreshes the balances itself.
  return [o = Ref<FreeGoldPopup>(offer)] {
    if (o) o->WatchVideo();
  };
}

}  // namespace vg
