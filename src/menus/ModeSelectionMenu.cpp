// Mode selection: overlay rule, entry advertisement, mode choice.
#include "menus/ModeSelectionMenu.h"

#include <string>

#include "menus/MainMenuManager.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {

// Hides the lock overlay according to the profile and turns a mode button into a game mode plus
// the next screen. OnEnable may put up the VIEW_AD popup and schedule showAd, which runs kAdDelay
// later, asks for the interstitial and closes the popup. SelectMode lets LoadLevel do the switch
// and then reports the identifier.
void ModeSelectionMenu::Awake() { ApplyUnlockRule(); }

void ModeSelectionMenu::OnEnable() {
  ApplyUnlockRule();
  if (AdsManager::instance) {
    if (AdsManager::instance->isMenuAdReadyToShow()) {
      if (MainMenuManager::Instance) MainMenuManager::Instance->showSubMenu(SubMenuNames::VIEW_AD);
      Invoke("showAd", &ModeSelectionMenu::showAd, kAdDelay);
    }
    AdsManager::instance->RequestBanner();
  }
}

void ModeSelectionMenu::ApplyUnlockRule() {
  // The lock is only this overlay; once hidden nothing brings it back.
  if (!PlayerDataController::Instance || !lockOverlay) return;
  // The comparison is strict: LastUnlockedLevel 4 keeps the overlay, 5 hides it.
  if (PlayerDataController::Instance->playerData.LastUnlockedLevel > kUnlockAfterLevel) lockOverlay->SetActive(false);
}

void ModeSelectionMenu::showAd() {
  if (AdsManager::instance) AdsManager::instance->showChartBoostInterstial();
  // Done even when there is no ad service by now, so the notice does not stay up.
  if (MainMenuManager::Instance) MainMenuManager::Instance->CloseSubMenu();
}

void ModeSelectionMenu::SelectMode(int id) {
  LoadLevel(id);
  // Sent for every identifier, also one that LoadLevel ignores.
  if (AnalyticsScript::instance) AnalyticsScript::instance->AddAnalyticsEvent("SelectMode", {{"GameMode", std::to_string(id)}});
}

void ModeSelectionMenu::LoadLevel(int id) {
  if (id == 1) {
    MConstants::CurrentGameMode = MConstants::GAME_MODES::FREE;
    if (MainMenuManager::Instance) MainMenuManager::Instance->showMenu(MenuNames::VEHICLE_MENU);
  } else if (id == 2 || id == 3) {
    // Identifiers 2 and 3 have the same effect here; just the analytics event tells them apart.
    MConstants::CurrentGameMode = MConstants::GAME_MODES::LEVEL;
    if (MainMenuManager::Instance) MainMenuManager::Instance->showMenu(MenuNames::ENVIORNMENT_SELECTION);
  }
}

void ModeSelectionMenu::showEndlessLockInfo() {
  if (endlessModeInfo) endlessModeInfo->SetActive(true);
}

void ModeSelectionMenu::hideEndlessLockInfo() {
  if (endlessModeInfo) endlessModeInfo->SetActive(false);
}

}  // namespace vg
