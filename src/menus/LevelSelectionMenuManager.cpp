// Level grid: clicks, level start, video unlock.
#include "menus/LevelSelectionMenuManager.h"

#include <algorithm>
#include <string>

#include "menus/LevelUIController.h"
#include "menus/MainMenuManager.h"
#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"
#include "profile/Balances.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {

// Turns a tap on the level grid into a chosen level, then leads on to the vehicle menu or to the
// popup for unlocking the next level. A playable tap runs through onLevelClick, SelectEnviornMent
// and the deferred LoadLevel, all working on the cached playerData. The chosen number lives both
// in the profile and in MConstants::CurrentLevelNumber.
void LevelSelectionMenuManager::Awake() {
  Instance = this;
  AdsManager::RegisterLevelReceiver(*this);
}

void LevelSelectionMenuManager::OnEnable() {
  if (PlayerDataController::Instance) {
    playerData = &PlayerDataController::Instance->playerData;
    SetCurrentLevelNumber(playerData->currentSelectLevel);
  }
  if (AdsManager::instance) AdsManager::instance->RequestBanner();
}

// Takes the highest levelID, not the number of entries, so buttons 1, 2 and 5 give 5. Unset
// entries are skipped, and an empty grid gives 0.
int LevelSelectionMenuManager::LevelCount() const {
  int count = 0;
  for (const Ref<LevelUIController>& level : levelsList)
    if (level) count = std::max(count, level->levelID);
  return count;
}

// Only MConstants receives a corrected number; the profile keeps its own. With a count of 0 there
// is no range to check against, so the number is taken as it is.
void LevelSelectionMenuManager::SetCurrentLevelNumber(int number) {
  const int count = LevelCount();
  // A saved choice beyond the grid would make the level scene look for a level it lacks.
  if (count > 0 && (number < 1 || number > count))
    number = CheckedNumber(number, static_cast<std::size_t>(count), "Level number", engine().log());
  MConstants::CurrentLevelNumber = number;
}

void LevelSelectionMenuManager::onLevelClick(LevelUIController& LUIControllr) {
  if (!playerData && PlayerDataController::Instance) playerData = &PlayerDataController::Instance->playerData;
  if (!playerData) return;
  const int id = LUIControllr.levelID;
  // With LastUnlockedLevel at 4, a tap on 3 starts level 3, a tap on 5 opens the unlock popup, and
  // a tap on 6 does nothing.
  if (id <= playerData->LastUnlockedLevel) {
    playerData->currentSelectLevel = id;
    MConstants::CurrentLevelNumber = id;
    SelectEnviornMent();
  } else if (id == AddClamped(playerData->LastUnlockedLevel, 1)) {
    if (menuManger) menuManger->showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
  }
}

void LevelSelectionMenuManager::SelectEnviornMent() {
  if (AnalyticsScript::instance)
    AnalyticsScript::instance->AddAnalyticsEvent("level_start",
                                                 {{"level_index", std::to_string(MConstants::CurrentLevelNumber)}});
  // Set before the deferred call, since LoadLevel opens the vehicle menu only for environments 1
  // to 3.
  if (playerData) playerData->CurrentEnvironment = 1;
  // Deferred: the garage opens on a later frame, not inside the click.
  Invoke("LoadLevel", &LevelSelectionMenuManager::LoadLevel, 0.0f);
}

void LevelSelectionMenuManager::LoadLevel() {
  if (!playerData) return;
  const int environment = playerData->CurrentEnvironment;
  if (environment >= 1 && environment <= 3 && MainMenuManager::Instance)
    MainMenuManager::Instance->showMenu(MenuNames::VEHICLE_MENU);
}

void LevelSelectionMenuManager::UnlockLevelButtonClik() {
  // Marks the coming video as a level unlock; the coin video requests clear the same flag.
  AdsManager::isUnLockLevel = true;
  if (AdsManager::instance) AdsManager::instance->ShowRewardedAdd();
}

void LevelSelectionMenuManager::UnlockLevel() {
  if (!PlayerDataController::Instance) return;
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  playerData = &profile;
  // A loaded profile may hold any value; stop at the top instead of overflowing.
  profile.LastUnlockedLevel = AddClamped(profile.LastUnlockedLevel, 1);
  // The selection moves on with the limit, so 4 and 4 become 5 and 5.
  profile.currentSelectLevel = AddClamped(profile.currentSelectLevel, 1);
  PlayerDataController::Instance->Save();
  SetCurrentLevelNumber(profile.currentSelectLevel);
  // Refreshed last, when the profile already holds the new limit.
  for (const Ref<LevelUIController>& level : levelsList)
    if (level) level->RefreshState();
}

}  // namespace vg
