// Main menu screen.
#include "scenes/ui/MainMenuScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "platform/ui/Image.h"
#include "scenes/ui/OutwardActionsBuilder.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {

GameObject& BuildMainMenuScreen(UISceneContext& ctx) {
  Engine& e = ctx.engine;
  GameObject& screen = MakeScreen(ctx, "MainMenu", "Vertigrade");
  Place(*screen.Find("Title")->GetComponent<Text>(), 0, 0, {24, 16, 560, 80});
  // The balances along the top-right edge, Play large in the bottom-right corner and the
  // settings in the bottom-left one, as a phone holds them under the thumbs.
  Text& gold = MakeText(e, screen, "GoldText", "0");
  Text& cash = MakeText(e, screen, "CashText", "0");
  Text& rank = MakeText(e, screen, "RankText", "1");
  Place(gold, 1, 0, {-552, 12, 168, 72});
  Place(cash, 1, 0, {-372, 12, 168, 72});
  Place(rank, 1, 0, {-192, 12, 168, 72});
  Caption(e, gold, "Gold", CaptionSide::Above);
  Caption(e, cash, "Cash", CaptionSide::Above);
  Caption(e, rank, "Rank", CaptionSide::Above);
  ctx.menu.PlayerGoldText = gold;
  ctx.menu.PlayerCashText = cash;
  ctx.menu.PlayerRankText = rank;
  Place(MakeButton(e, screen, "PlayButton", "Play", OnMenu(ctx.menu, &MainMenuManager::StartMenuDrive)), 1, 1,
        {-344, -136, 320, 112});
  Place(MakeButton(e, screen, "SettingsButton", "Settings", OnMenu(ctx.menu, &MainMenuManager::openSettings)), 0,
        1, {24, -96, 200, 72});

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
  promo.gameObject().AddComponent<Image>().rect = promo.rect;
  ctx.menu.promoIcon = promo.gameObject();

  BindOutwardActions(ctx, screen);
  return screen;
}

}  // namespace vg
