// Menu controller: screens, popups, history, back key, balances and the start sequence.
#include "menus/MainMenuManager.h"

#include <string>

#include "menus/GarageGates.h"
#include "menus/OutwardActions.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {

// Switches screens and popups by enum value, which is the index into menusList and subMenusList.
// showMenu pushes onto menusStack and handleBackMenu pops from it, with currentMenuName following
// the top entry; popups stay outside this history, in isSubMenuVisible and currentSubMenu.
// OnEnable restarts the history, applies the saved sound and control settings, and then serves the
// static requests. The garage and outward buttons are forwarded to GarageGates and OutwardActions,
// which get this controller as their argument.
constexpr int kHighQualityLevel = 5;
constexpr int kNormalQualityLevel = 1;

}  // namespace

void MainMenuManager::Awake() {
  Instance = this;
  AdsManager::RegisterMenuReceiver(*this);
}

void MainMenuManager::OnEnable() {
  // The menu's own promotion needs a chosen entry before its first click; RefreshData may
  // then still hide its icon.
  refreshPromoData();
  RefreshData();
  // Emptied before the first showMenu, so MAIN_MENU becomes the bottom entry and back cannot
  // return to screens of an earlier activation. currentMenuName is kept, so showMenu still
  // switches off the screen shown last.
  menusStack.clear();
  showMenu(MenuNames::MAIN_MENU);
  if (PlayerDataController::Instance) {
    const PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
    ToggleSound(profile.isSoundOn);
    ChangeController(profile.SelectedControl);
  } else {
    engine().log().Error("MainMenuManager: no profile store; saved settings are not applied");
  }
  if (isGoToGrage) {
    // Each request is cleared as it is taken, so the next activation does not repeat it. The
    // environment screen goes on top of MAIN_MENU, which is where back then leads.
    isGoToGrage = false;
    if (isGoToCampaign) MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    isGoToCampaign = false;
    showMenu(MenuNames::ENVIORNMENT_SELECTION);
  }
  if (isRankUp) {
    isRankUp = false;
    showSubMenu(SubMenuNames::LEVEL_UP);
  }
}

void MainMenuManager::Update() {
  if (engine().input().GetKeyDown(KeyCode::Escape)) handleBackMenu();
}

GameObject* MainMenuManager::Screen(MenuNames menu) const {
  // A negative value becomes a huge index in this cast, so the single size check rejects both ends
  // of the range.
  const auto i = static_cast<std::size_t>(menu);
  return i < menusList.size() ? menusList[i].get() : nullptr;
}

GameObject* MainMenuManager::Popup(SubMenuNames sub) const {
  const auto i = static_cast<std::size_t>(sub);
  return i < subMenusList.size() ? subMenusList[i].get() : nullptr;
}

void MainMenuManager::showMenu(MenuNames menu) {
  GameObject* next = Screen(menu);
  if (!next) {
    // The scene gives one screen per value; a missing one would leave no screen shown.
    engine().log().Error(std::string("MainMenuManager: no screen for ") + ToString(menu));
    return;
  }
  if (GameObject* current = Screen(currentMenuName)) current->SetActive(false);
  next->SetActive(true);
  menusStack.push_back(menu);
  currentMenuName = menu;
}

void MainMenuManager::showSubMenu(SubMenuNames sub) {
  GameObject* popup = Popup(sub);
  if (!popup) {
    engine().log().Error(std::string("MainMenuManager: no popup for ") + ToString(sub));
    return;
  }
  // Hides all popups and not just currentSubMenu, so one that was activated by other means does
  // not stay visible beside the new one.
  for (const Ref<GameObject>& p : subMenusList)
    if (p) p->SetActive(false);
  isSubMenuVisible = true;
  currentSubMenu = sub;
  popup->SetActive(true);
}

void MainMenuManager::CloseSubMenu() {
  // currentSubMenu keeps its value, so a repeated call merely hides the same popup again.
  isSubMenuVisible = false;
  if (GameObject* popup = Popup(currentSubMenu)) popup->SetActive(false);
}

void MainMenuManager::RefreshData() {
  if (!PlayerDataController::Instance) return;
  const PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  if (PlayerGoldText) PlayerGoldText->text = std::to_string(profile.PlayerGold);
  if (PlayerCashText) PlayerCashText->text = std::to_string(profile.PlayerCash);
  if (PlayerRankText) PlayerRankText->text = std::to_string(profile.Rank);
  // This only hides: while isPromoClicked is false the icon stays as it is.
  if (profile.isPromoClicked && promoIcon) promoIcon->SetActive(false);
}

// Each press undoes one thing: an open popup first, then the top screen, and on the last screen it
// brings up the exit dialog. With MAIN_MENU, MODE_SELCT_MENU and VEHICLE_MENU stacked, one press
// shows MODE_SELCT_MENU and leaves two entries.
void MainMenuManager::handleBackMenu() {
  if (isSubMenuVisible) {
    CloseSubMenu();
    return;
  }
  if (menusStack.size() > 1) {
    const MenuNames top = menusStack.back();
    menusStack.pop_back();
    const MenuNames below = menusStack.back();
    currentMenuName = below;
    // Off comes before on because both entries can be the same screen after a repeated showMenu;
    // the other order would leave it hidden.
    if (GameObject* s = Screen(top)) s->SetActive(false);
    if (GameObject* s = Screen(below)) s->SetActive(true);
    return;
  }
  if (exitDialog) exitDialog->SetActive(true);
}

void MainMenuManager::QuitApp() { engine().Quit(); }

void MainMenuManager::StartMenuDrive() {
  showMenu(MenuNames::MODE_SELCT_MENU);
  if (AnalyticsScript::instance) AnalyticsScript::instance->AddAnalyticsEvent("MainMenuPlay", AnalyticsParameters{});
}

void MainMenuManager::BackToStartMenu() { showMenu(MenuNames::MAIN_MENU); }

void MainMenuManager::openCarUnlockPopup() { GarageGates::OpenCarUnlockPopup(*this); }
void MainMenuManager::openCarUpGradePopup() { GarageGates::OpenCarUpGradePopup(*this); }
void MainMenuManager::openGameModesMenu() { GarageGates::OpenGameModesMenu(*this); }

void MainMenuManager::openSettings() { showSubMenu(SubMenuNames::SETTING_MENU); }

// Applies the choice to the engine without storing it in the profile.
void MainMenuManager::ToggleSound(bool isOn) {
  engine().SetGlobalVolume(isOn ? 1.0f : 0.0f);
  // The quality level is set along with the volume, whatever isOn says; without a profile store it
  // is the normal one.
  const bool high = PlayerDataController::Instance && PlayerDataController::Instance->playerData.isHighQuality;
  engine().quality().SetQualityLevel(high ? kHighQualityLevel : kNormalQualityLevel, true);
}

void MainMenuManager::ChangeController(int index) {
  using MobileController = VehicleSettings::MobileController;
  VehicleSettings& settings = VehicleSettings::Instance();
  switch (index) {
    case 0: settings.selectedMobileController = MobileController::TouchScreen; break;
    case 1: settings.selectedMobileController = MobileController::Gyro; break;
    case 2: settings.selectedMobileController = MobileController::SteeringWheel; break;
    default: break;  // unknown schemes leave the package as it is; the joystick is never chosen
  }
}

void MainMenuManager::RateUs() { OutwardActions::RateUs(*this); }
void MainMenuManager::MoreGames() { OutwardActions::MoreGames(*this); }
void MainMenuManager::FB() { OutwardActions::FB(*this); }
void MainMenuManager::youtubeSub() { OutwardActions::youtubeSub(*this); }
void MainMenuManager::ShowLeaderBoard() { OutwardActions::ShowLeaderBoard(*this); }
void MainMenuManager::AdGold() { OutwardActions::AdGold(*this); }
void MainMenuManager::PrivacyPolicyGame() { OutwardActions::PrivacyPolicyGame(*this); }
void MainMenuManager::shareText() { OutwardActions::shareText(*this); }
void MainMenuManager::PromoteGame() { OutwardActions::PromoteGame(*this); }
void MainMenuManager::refreshPromoData() { OutwardActions::refreshPromoData(*this); }

}  // namespace vg
