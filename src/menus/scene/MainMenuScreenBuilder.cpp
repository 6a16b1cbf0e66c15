// Main menu screen.
#include "menus/scene/MainMenuScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "menus/scene/OutwardActionsBuilder.h"
#include "menus/scene/SceneWidgets.h"
#include "platform/ui/Image.h"

namespace vg {

// Builds the main menu from top to bottom, each widget taking the next row in the order of the
// calls. The three counter texts and the promo icon are handed to the menu controller, which can
// then change them without a search by name. Play and Settings get their operations here; the
// outward buttons are created without one.
GameObject& BuildMainMenuScreen(UISceneContext& ctx) {
  Engine& e = ctx.engine;
  GameObject& screen = MakeScreen(ctx, "MainMenu", "Vertigrade");
  ctx.menu.PlayerGoldText = MakeText(e, screen, "GoldText", "0");
  ctx.menu.PlayerCashText = MakeText(e, screen, "CashText", "0");
  ctx.menu.PlayerRankText = MakeText(e, screen, "RankText", "1");
  MakeButton(e, screen, "PlayButton", "Play", OnMenu(ctx.menu, &MainMenuManager::StartMenuDrive));
  MakeButton(e, screen, "SettingsButton", "Settings", OnMenu(ctx.menu, &MainMenuManager::openSettings));

  // Outward actions; bound by their own builder.
  MakeButton(e, screen, "RateUsButton", "Rate us");
  MakeButton(e, screen, "MoreGamesButton", "More games");
  MakeButton(e, screen, "FacebookButton", "Facebook");
  MakeButton(e, screen, "YoutubeButton", "YouTube");
  MakeButton(e, screen, "LeaderboardButton", "Leaderboard");
  MakeButton(e, screen, "FreeGoldButton", "Free gold");
  MakeButton(e, screen, "PrivacyPolicyButton", "Privacy policy");
  MakeButton(e, screen, "ShareButton", "Share");
  Button& promo = MakeButton(e, screen, "PromoIcon", "More from Korvanta");
  // MakeButton() has already placed the button, so its rectangle can be copied; the image does not
  // follow later changes to it.
  promo.gameObject().AddComponent<Image>().rect = promo.rect;
  ctx.menu.promoIcon = promo.gameObject();

  BindOutwardActions(ctx, screen);
  return screen;
}

}  // namespace vg
