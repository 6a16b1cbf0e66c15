// Driving through the binary: the vehicle lab's car under held inputs, the on-screen
// controls pressed by name, the vehicle section of the state, and bad driving commands.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Every call gets its own directory object, and it stays alive until the host run has returned, so
// two runs never work in the same place.
HostRun RunLab(const std::string& script) {
  TempDir dir;
  return RunHostScript(dir.path(), "--scene vehicle-lab", script);
}

// This is one continuous drive, so each step starts from what the step before left behind. A new
// step in the middle can change speed, gear, camera or time scale for everything after it.
TEST(VehicleLabScriptTest, HeldInputsDriveTheCarAndTheControlsAnswerByName) {
  // The literals join into one string, so each script line needs its own \n. The braking steps
  // depend on their timing: after 0.5 s the car must still roll forward, and after 8 s more it
  // must stand in gear 1 with the brake still down. Only letting go for 0.1 s and pressing again
  // may give gear -1. Pause is pressed twice so that time runs normally again before the spawn and
  // its waits.
  const HostRun r = RunLab(
      "wait 1\n"
      "expect vehicle.name == \"Ranger pickup\"\n"
      "expect vehicle.trailer == null\n"
      "expect vehicle.canControl == true\n"
      "expect vehicle.controlsOn == true\n"
      "expect vehicle.scheme == \"TouchScreen\"\n"
      "expect vehicle.wheels[0].grounded == true\n"
      "expect vehicle.kmh < 1\n"
      "hold throttle 1\n"
      "wait 6\n"
      "expect vehicle.kmh > 30\n"
      "expect vehicle.gear >= 2\n"
      "expect vehicle.rpm > 900\n"
      "expect vehicle.inputs.throttle == 1\n"
      "expect vehicle.inputs.boost == 1\n"
      "hold boost 1\n"
      "wait 0.5\n"
      "expect vehicle.inputs.boost > 1\n"
      "release all\n"
      "hold brake 1\n"
      "wait 0.5\n"
      "expect vehicle.inputs.brake == 1\n"
      "expect vehicle.forwardSpeed > 3\n"
      "wait 8\n"
      "# stopped, the brake held through the stop holds the car; pressed again, it reverses\n"
      "expect vehicle.gear == 1\n"
      "expect vehicle.kmh < 0.5\n"
      "release brake\n"
      "wait 0.1\n"
      "hold brake 1\n"
      "wait 3\n"
      "expect vehicle.gear == -1\n"
      "expect vehicle.forwardSpeed < 0\n"
      "release brake\n"
      "press camera\n"
      "expect vehicle.camera == \"FPS\"\n"
      "expect vehicle.hoodView.shown == 0\n"
      "press camera\n"
      "expect vehicle.camera == \"WHEEL\"\n"
      "press reset\n"
      "wait 2\n"
      "expect vehicle.kmh < 1\n"
      "press pause\n"
      "expect timeScale < 0.01\n"
      "press pause\n"
      "expect timeScale == 1\n"
      "spawn 5 2\n"
      "wait 1\n"
      "expect vehicle.name == \"Hauler semi\"\n"
      "expect vehicle.topSpeedKmh > 241\n"
      "expect vehicle.trailer.hitchGap < 0.05\n"
      "hold throttle 0.5\n"
      "hold steer 0.8\n"
      "wait 6\n"
      "expect vehicle.trailer.bend > 5\n"
      "expect vehicle.trailer.hitchGap < 0.05\n");
  // The expect lines are judged in the host run, so a failed one shows up here only as an exit
  // code other than 0. The output is attached to tell which one it was.
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

// The table holds commands that are wrong in themselves. The two runs after it hold well-formed
// commands given outside the vehicle lab.
TEST(VehicleLabScriptTest, BadDrivingCommandsStopTheScriptWithTheirReason) {
  struct Case {
    const char* script;
    // Only a part of the output has to match, so the host may print other text around the reason.
    const char* error;
  } const cases[] = {
      {"hold throttle 2\n", "hold throttle needs a value from 0 to 1"},
      {"hold steer -1.5\n", "hold steer needs a value from -1 to 1"},
      {"hold gas 1\n", "hold needs an input: throttle, steer, brake, boost or handbrake"},
      {"release throttle now\n", "release takes only the input's name"},
      {"press horn\n", "press needs reset, camera or pause"},
      {"spawn 9\n", "no car 9 in the content"},
      {"spawn 1 6\n", "upgrades go from 0 to 5"},
      {"spawn one\n", "spawn needs a car number"},
  };
  // Each command gets a run of its own, because a script that stops at its first bad command could
  // not show the reasons for the others.
  for (const Case& c : cases) {
    const HostRun r = RunLab(c.script);
    EXPECT_EQ(r.exitCode, 2) << c.script;
    EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output;
  }
  // These runs bypass RunLab and so its scene option. Both share this one directory.
  TempDir dir;
  const HostRun menu = RunHostScript(dir.path(), "", "press reset\n");
  EXPECT_EQ(menu.exitCode, 2);
  EXPECT_NE(menu.output.find("the on-screen driving controls are not shown"), std::string::npos) << menu.output;
  // Only the reason is checked for this one, not the exit code.
  const HostRun spawn = RunHostScript(dir.path(), "", "spawn 1\n");
  EXPECT_NE(spawn.output.find("spawn works in the vehicle-lab scene"), std::string::npos) << spawn.output;
}

}  // namespace
}  // namespace vg::test
