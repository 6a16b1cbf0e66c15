// The garage through the vertigrade binary and a script, as a player reaches it: play, free
// drive, an upgrade, a refused purchase with its shortfall, and the start action, whose
// start loads the level scene in free drive.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Plays one garage visit in a single host process, with each tap followed by expectations on the
// state it should leave. The steps build on each other: the upgrade costs 400 and leaves 1600, so
// the profile must open with 2000. The refused purchase then shows 9500 missing against a balance
// of 500, which is not the cash just spent from and puts the price at 10000. Start comes last
// because it leaves the menu for the level scene.
TEST(GarageScriptTest, FreeDriveGarageUpgradeRefusalAndStart) {
  TempDir dir;
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before the host opens it.
  std::ofstream(dir / "script.txt") << "tap PlayButton\n"
                                       "wait 1\n"
                                       "tap FreeDriveButton\n"
                                       "expect menu.screen == \"VEHICLE_MENU\"\n"
                                       "expect garage.cars[0].shown == true\n"
                                       "tap UpgradeButton\n"
                                       "expect menu.popup == \"CAR_UPGRADE_POPUP\"\n"
                                       "expect texts.\"Canvas/CarUpgradePopup/RequiredCoins\" == \"400\"\n"
                                       "tap Canvas/CarUpgradePopup/ConfirmButton\n"
                                       "expect profile.PlayerCash == 1600\n"
                                       "expect profile.CarsList[0].UpgradeLevel == 1\n"
                                       "tap PreviousButton\n"
                                       "expect profile.CurrentSelectedVehicle == 5\n"
                                       "tap BuyButton\n"
                                       "expect menu.popup == \"OUT_OF_CASH\"\n"
                                       "expect texts.\"Canvas/OutOfCashPopup/RequiredCoins\" == \"9500\"\n"
                                       "expect texts.\"Canvas/OutOfCashPopup/TotalCoins\" == \"500\"\n"
                                       "back\n"
                                       "wait 1.5\n"
                                       "tap NextButton\n"
                                       "tap StartButton\n"
                                       "expect menu.popup == \"LOADING\"\n"
                                       "expect menu.popupActive == true\n"
                                       "wait 1\n"
                                       "expect scene == \"Car_Stunt_Levels\"\n"
                                       "expect level.flags.CurrentGameMode == \"FREE\"\n"
                                       "expect level.car.name exists\n";
  // The new directory serves as the data directory too, so no earlier run's profile can shift the
  // amounts the script expects.
  const HostRun run = RunHostBinary("--data-dir " + dir.path() + " --script " + (dir / "script.txt"));
  const std::string& out = run.output;
  EXPECT_EQ(run.exitCode, 0) << out;
  // Looks for a load failure in the output as well, in case one is reported without changing the
  // exit code.
  EXPECT_EQ(out.find("couldn't be loaded"), std::string::npos) << out;
}

}  // namespace
}  // namespace vg::test
