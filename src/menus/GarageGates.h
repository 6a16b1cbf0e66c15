// The garage's purchase gates and start action, run by the menu controller's buttons:
// each decides between a confirmation popup and the out-of-cash popup, and the start
// action loads the first environment scene unless the selected car is still locked.
#pragma once

namespace vg {

class MainMenuManager;

namespace GarageGates {

// Gold covers the selected car: the unlock popup; otherwise the out-of-cash popup about it.
void OpenCarUnlockPopup(MainMenuManager& menu);
// Cash covers one upgrade: the upgrade popup; otherwise the out-of-cash popup with the cash
// figures of the upgrade.
void OpenCarUpGradePopup(MainMenuManager& menu);
// A locked car runs the unlock gate; an unlocked one shows the loading popup and loads the
// scene named by MConstants::Env_1 in the background.
void OpenGameModesMenu(MainMenuManager& menu);

}  // namespace GarageGates
}  // namespace vg
