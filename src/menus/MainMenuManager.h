// The menu controller of "UIScene": shows one of the four screens and at most one popup,
// keeps the screen history for the back key, shows the exit dialog, keeps the balance and
// rank texts current, and on every activation applies the saved settings and the requests
// a finished level left in the static flags. Other menu parts change screens and popups
// only through showMenu, showSubMenu and CloseSubMenu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "menus/MenuNames.h"
#include "menus/SubMenuNames.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "profile/MConstants.h"
#include "profile/MenuRequests.h"
#include "profile/PromoDataSerializeableScript.h"
#include "services/RewardedVideoReceiver.h"

namespace vg {

class MainMenuManager : public Component, public RewardedVideoReceiver {
 public:
  static inline Ref<MainMenuManager> Instance;

  // Requests from a finished level to the next menu start.
  static inline bool& isGoToGrage = MenuRequests::isGoToGrage;
  static inline bool& isGoToCampaign = MenuRequests::isGoToCampaign;
  static inline bool& isRankUp = MenuRequests::isRankUp;

  Ref<Text> PlayerGoldText;
  Ref<Text> PlayerCashText;
  Ref<Text> PlayerRankText;
  std::vector<Ref<GameObject>> menusList;     // entry i: the screen of MenuNames value i
  std::vector<Ref<GameObject>> subMenusList;  // entry i: the popup of SubMenuNames value i
  MenuNames currentMenuName = MenuNames::MAIN_MENU;
  std::vector<MenuNames> menusStack;  // oldest first; the last entry is the screen shown
  SubMenuNames currentSubMenu = SubMenuNames::SETTING_MENU;
  bool isSubMenuVisible = false;
  Ref<GameObject> exitDialog;
  Ref<GameObject> promoIcon;

  // Outward actions (menus/OutwardActions). The share text is fixed when the controller is made.
  std::string subject = "Korvanta";
  std::string body = "Free Download Vertigrade from Google Play Store. " + MConstants::RATE_US;
  std::optional<PromoDataSerializeableScript> promo;  // the menu's own promotion; empty until drawn
  Ref<Image> promoImage;
  std::vector<std::string> promoSpriteList;  // entry n - 1: the picture of promotion n
  std::string developerPageLink;   // the studio's developer page on the store
  std::string facebookPageLink;
  std::string youtubeChannelLink;  // with the subscription prompt

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  void showMenu(MenuNames menu);
  void showSubMenu(SubMenuNames sub);
  // The ad broker's menu receiver: a coin video opens the reward popup, a missing one the notice.
  void OnRewardedVideoFinished() override { showSubMenu(SubMenuNames::CONGRATS_POPUP); }
  void OnRewardedVideoUnavailable() override { showSubMenu(SubMenuNames::NO_VIDEO_POPUP); }
  void CloseSubMenu();
  void RefreshData();
  void handleBackMenu();
  void QuitApp();
  void StartMenuDrive();
  void BackToStartMenu();
  void openSettings();
  void ToggleSound(bool isOn);
  void ChangeController(int index);
  void RateUs();
  void MoreGames();
  void FB();
  void youtubeSub();
  void ShowLeaderBoard();
  void AdGold();
  void PrivacyPolicyGame();
  void shareText();
  void PromoteGame();
  void refreshPromoData();
  // Garage buttons: the purchase gates and the start action (menus/GarageGates).
  void openCarUnlockPopup();
  void openCarUpGradePopup();
  void openGameModesMenu();

 private:
  GameObject* Screen(MenuNames menu) const;
  GameObject* Popup(SubMenuNames sub) const;
};

}  // namespace vg
