// Outward actions of the main menu and their popups.
#include "scenes/ui/OutwardActionsBuilder.h"

#include "scenes/ui/PurchasePopupsBuilder.h"
#include "scenes/ui/SceneWidgets.h"

#include <string>

#include "menus/MainMenuManager.h"
#include "menus/PromoButton.h"
#include "menus/PromoController.h"
#include "platform/ui/Image.h"

namespace vg {

namespace {

// Connects main-menu buttons, found by object name, to operations of the menu controller, and
// builds the free-gold and privacy popups. BindOutwardActions looks up buttons that must already
// exist on the screen, so it runs after they are made. Bind logs a missing name and returns, which
// leaves the other buttons bound. Links, pictures and promoted games are copied from the content
// into the components that use them.
void Bind(UISceneContext& ctx, GameObject& mainMenu, const char* button, void (MainMenuManager::*operation)()) {
  GameObject* object = mainMenu.Find(button);
  Button* b = object ? object->GetComponent<Button>() : nullptr;
  // Covers both a missing object and an object of that name without a Button.
  if (!b) {
    ctx.engine.log().Error(std::string("Main menu has no button ") + button);
    return;
  }
  b->AddListener(OnMenu(ctx.menu, operation));
}

}  // namespace

void BindOutwardActions(UISceneContext& ctx, GameObject& mainMenu) {
  Engine& e = ctx.engine;
  MainMenuManager& menu = ctx.menu;
  const LinksContent& links = ctx.content.links;
  menu.developerPageLink = links.developerPage;
  menu.facebookPageLink = links.facebookPage;
  menu.youtubeChannelLink = links.youtubeChannel;
  Bind(ctx, mainMenu, "RateUsButton", &MainMenuManager::RateUs);
  Bind(ctx, mainMenu, "MoreGamesButton", &MainMenuManager::MoreGames);
  Bind(ctx, mainMenu, "FacebookButton", &MainMenuManager::FB);
  Bind(ctx, mainMenu, "YoutubeButton", &MainMenuManager::youtubeSub);
  Bind(ctx, mainMenu, "LeaderboardButton", &MainMenuManager::ShowLeaderBoard);
  Bind(ctx, mainMenu, "FreeGoldButton", &MainMenuManager::AdGold);
  Bind(ctx, mainMenu, "PrivacyPolicyButton", &MainMenuManager::PrivacyPolicyGame);
  Bind(ctx, mainMenu, "ShareButton", &MainMenuManager::shareText);

  // The menu's own promotion: the promotion icon shows the chosen game's picture.
  Bind(ctx, mainMenu, "PromoIcon", &MainMenuManager::PromoteGame);
  // The picture is a separate Image component on the icon's object; without that object promoImage
  // is left as it was.
  if (GameObject* icon = mainMenu.Find("PromoIcon")) menu.promoImage = icon->GetComponent<Image>();
  menu.promoSpriteList = ctx.content.promoPictures;

  // The promotion buttons' list sits on the always-active canvas, so it is in place before
  // any button on a screen is shown.
  PromoController& list = ctx.canvas.AddComponent<PromoController>();
  // A game without a rectangle icon still gets an entry, with an empty string in that place.
  for (const PromoGameContent& g : ctx.content.promoGames)
    list.adsList.push_back(AdsList{g.Name, g.Icon, g.RectangleIcon.value_or(""), g.BundleId});
  // Not placed by hand, so it takes the next grid cell: after nine unplaced buttons the index is
  // 9, which is row 2, column 1.
  Button& promoGame = MakeButton(e, mainMenu, "PromoGameButton", "Another game");
  PromoButton& promoButton = promoGame.gameObject().AddComponent<PromoButton>();
  // Created directly, not with MakeImage, so it has no layout until PlaceOver copies the button's.
  Image& promoGameIcon = e.CreateObject("Icon", &promoGame.gameObject()).AddComponent<Image>();
  PlaceOver(promoGameIcon, promoGame);
  promoButton.myIconImage = promoGameIcon;
  promoButton.appPageLink = links.appPageAddress;
}

GameObject& BuildFreeGoldPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "FreeGoldPopup", "Free gold");
  MakeText(ctx.engine, popup, "Message", "Watch a video to earn gold");
  // The offer is added while the arguments are evaluated, so its reward text takes a grid cell
  // before the button does.
  MakeButton(ctx.engine, popup, "WatchButton", "Watch", AddFreeGoldOffer(ctx, popup));
  return popup;
}

GameObject& BuildPrivacyPolicyPopup(UISceneContext& ctx) {
  // The text spans 104 to 664 down the canvas, inside the card's 16 to 704.
  GameObject& popup = MakePopup(ctx, "PrivacyPolicyPopup", "Privacy policy");
  // The card's whole body: the window breaks the text into lines.
  Place(MakeText(ctx.engine, popup, "PolicyText", ctx.content.links.privacyPolicyText), 0.5f, 0,
        {-560, 104, 1120, 560});
  return popup;
}

}  // namespace vg
