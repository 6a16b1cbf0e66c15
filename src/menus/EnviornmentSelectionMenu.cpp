// Environment choice and purchase.
#include "menus/EnviornmentSelectionMenu.h"

#include <cstddef>
#include <string>

#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "platform/engine/Engine.h"
#include "profile/Balances.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {
// Entry `number` (1-based) of the environment list, or null when the list has none such.
PlayerEnvironment* EnvironmentEntry(PlayerDataSerializeable& profile, int number) {
  if (number < 1 || static_cast<std::size_t>(number) > profile.envioronmentList.size()) return nullptr;
  return &profile.envioronmentList[static_cast<std::size_t>(number - 1)];
}
}  // namespace

void EnviornmentSelectionMenu::SelectEnviornMent(int id) {
  if (!PlayerDataController::Instance) {
    engine().log().Warning("Environment choice without a profile store; the tap is ignored");
    return;
  }
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  PlayerEnvironment* entry = EnvironmentEntry(profile, id);
  if (!entry) {
    // A button (or a saved number) beyond the list: nothing to pay for or load.
    engine().log().Warning("Environment " + std::to_string(id) + " lies outside 1.." +
                           std::to_string(profile.envioronmentList.size()) + "; the tap is ignored");
    return;
  }
  profile.CurrentEnvironment = id;
  // An entry whose number differs from its position counts as unlocked.
  if (entry->ID == id && entry->isLocked) {
    if (!menuManger) return;
    if (profile.PlayerGold < entry->UnlockPrice) {
      OutOfCashMenu::isCarBuy = false;
      menuManger->showSubMenu(SubMenuNames::OUT_OF_CASH);
    } else {
      menuManger->showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
    }
    return;
  }
  if (id == 3) engine().LoadScene(MConstants::Env_3);
  else if (id == 2) engine().LoadScene(MConstants::Env_2);
  else if (id == 1) engine().LoadScene(MConstants::Env_1);
  if (menuManger) menuManger->showSubMenu(SubMenuNames::LOADING);
  if (AnalyticsScript::instance)
    AnalyticsScript::instance->AddAnalyticsEvent("SelectEnviroment", {{"Enviroment", std::to_string(id)}});
}

void EnviornmentSelectionMenu::UnlockEnviornment() {
  if (!PlayerDataController::Instance) return;
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  PlayerEnvironment* entry = EnvironmentEntry(profile, profile.CurrentEnvironment);
  if (!entry) {
    // Charging for the nearest entry would buy something the player did not choose.
    engine().log().Warning("CurrentEnvironment " + std::to_string(profile.CurrentEnvironment) + " lies outside 1.." +
                           std::to_string(profile.envioronmentList.size()) + "; nothing is bought");
    return;
  }
  profile.PlayerGold = SubtractClamped(profile.PlayerGold, entry->UnlockPrice);
  entry->isLocked = false;
  PlayerDataController::Instance->Save();
  if (menuManger) menuManger->RefreshData();
  SelectEnviornMent(profile.CurrentEnvironment);
  if (AnalyticsScript::instance)
    AnalyticsScript::instance->AddAnalyticsEvent("UnlockEnviroment",
                                                 {{"Enviroment", std::to_string(profile.CurrentEnvironment)}});
}

}  // namespace vg
