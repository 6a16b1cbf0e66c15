// Garage purchase gates and start action.
#include "menus/GarageGates.h"

#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"

namespace vg::GarageGates {
namespace {

struct Selection {
  PlayerDataSerializeable* profile = nullptr;
  PlayerCar* car = nullptr;
};

Selection Selected(MainMenuManager& menu) {
  if (!PlayerDataController::Instance) {
    menu.engine().log().Error("Garage: no profile store; the action is ignored");
    return {};
  }
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  return {&profile, NearestCar(profile, profile.CurrentSelectedVehicle, "Garage: CurrentSelectedVehicle",
                               menu.engine().log())};
}

}  // namespace

void OpenCarUnlockPopup(MainMenuManager& menu) {
  const Selection s = Selected(menu);
  if (!s.car) return;
  if (s.profile->PlayerGold >= s.car->UnlockPrice) {
    menu.showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
  } else {
    OutOfCashMenu::isCarBuy = true;
    menu.showSubMenu(SubMenuNames::OUT_OF_CASH);
  }
}

void OpenCarUpGradePopup(MainMenuManager& menu) {
  const Selection s = Selected(menu);
  if (!s.car) return;
  if (s.profile->PlayerCash < s.car->UpgradePrice) {
    // isCarBuy is left as it is; the popup is told that this refusal is about cash.
    menu.showSubMenu(SubMenuNames::OUT_OF_CASH);
    const auto slot = static_cast<std::size_t>(SubMenuNames::OUT_OF_CASH);
    if (slot < menu.subMenusList.size() && menu.subMenusList[slot])
      if (auto* popup = menu.subMenusList[slot]->GetComponent<OutOfCashMenu>()) popup->ShowCashShortfall();
  } else {
    menu.showSubMenu(SubMenuNames::CAR_UPGRADE_POPUP);
  }
}

void OpenGameModesMenu(MainMenuManager& menu) {
  const Selection s = Selected(menu);
  if (!s.car) return;
  if (s.car->isLocked) {
    OpenCarUnlockPopup(menu);
    return;
  }
  menu.showSubMenu(SubMenuNames::LOADING);
  // An unknown scene is reported by the engine; the loading popup then stays up.
  menu.engine().LoadSceneAsync(MConstants::Env_1);
}

}  // namespace vg::GarageGates
