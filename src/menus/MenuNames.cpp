// Names of the screens and popups as the state report shows them.
#include "menus/MenuNames.h"

#include "menus/SubMenuNames.h"

namespace vg {

// Gives screen and popup values a printable name, with one overload per enum. Neither switch has a
// default label, so a compiler that warns about unhandled enumerators can point at a value added
// without a name. The results are string literals, valid for the whole run, so callers need not
// copy or free them.
const char* ToString(MenuNames menu) {
  switch (menu) {
    case MenuNames::MAIN_MENU: return "MAIN_MENU";
    case MenuNames::MODE_SELCT_MENU: return "MODE_SELCT_MENU";
    case MenuNames::ENVIORNMENT_SELECTION: return "ENVIORNMENT_SELECTION";
    case MenuNames::VEHICLE_MENU: return "VEHICLE_MENU";
  }
  // Reached only by a number outside the enum, such as 4 cast to MenuNames; the caller still gets
  // a string it can append.
  return "?";
}

const char* ToString(SubMenuNames popup) {
  switch (popup) {
    case SubMenuNames::SETTING_MENU: return "SETTING_MENU";
    case SubMenuNames::CAR_UNLOCK_POPUP: return "CAR_UNLOCK_POPUP";
    case SubMenuNames::CAR_UPGRADE_POPUP: return "CAR_UPGRADE_POPUP";
    case SubMenuNames::OUT_OF_CASH: return "OUT_OF_CASH";
    case SubMenuNames::ENV_UNLOCK_POPUP: return "ENV_UNLOCK_POPUP";
    case SubMenuNames::LOADING: return "LOADING";
    case SubMenuNames::CONGRATS_POPUP: return "CONGRATS_POPUP";
    case SubMenuNames::FREE_GOLD_POPUP: return "FREE_GOLD_POPUP";
    case SubMenuNames::LEVEL_UP: return "LEVEL_UP";
    case SubMenuNames::LEVEL_UNLOCK_POPUP: return "LEVEL_UNLOCK_POPUP";
    case SubMenuNames::NO_VIDEO_POPUP: return "NO_VIDEO_POPUP";
    case SubMenuNames::VIEW_AD: return "VIEW_AD";
    case SubMenuNames::PRIVACY_POLICY: return "PRIVACY_POLICY";
  }
  return "?";
}

}  // namespace vg
