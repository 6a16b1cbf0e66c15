// Skid marks through the binary: a hard brake on the handbrake and a handbrake turn in the vehicle lab leave
// marks that the state counts; plain acceleration and the autodrive's cornering on level 1
// leave none (or a few).
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

TEST(SkidmarkScriptTest, AHardBrakeAndAHandbrakeTurnInTheVehicleLabLeaveMarks) {
  struct Case {
    const char* name;
    const char* manoeuvre;
    const char* expectation;
  };
  const Case cases[] = {
      {"throttle only", "wait 1.5\n", "expect skidmarks.marks == 0\n"},
      // The foot brake stops short of locking; the handbrake locks the rear wheels.
      {"hard brake", "release all\nhold brake 1\nhold handbrake 1\nwait 1.5\n",
       "expect skidmarks.marks > 20\nexpect skidmarks.quads > 10\n"},
      {"handbrake turn", "hold handbrake 1\nhold steer 1\nwait 1.5\n",
       "expect skidmarks.marks > 20\nexpect skidmarks.quads > 10\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const HostRun r = RunHostScript(dir.path(), "--scene vehicle-lab",
                                    std::string("wait 1\nexpect skidmarks.maxMarks == 1024\nhold throttle 1\nwait 5\n") +
                                        "expect skidmarks.marks == 0\n" + c.manoeuvre + c.expectation);
    EXPECT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
  }
}

TEST(SkidmarkScriptTest, TheAutodrivesCorneringOnLevelOneLeavesFewMarks) {
  TempDir dir;
  // The run's bends come within the first 25 s; the stop at the finish is a hard brake.
  const HostRun r = RunHostScript(dir.path(), "--level 1:1",
                                  "wait 4\n"
                                  "autodrive on\n"
                                  "wait 25\n"
                                  "expect level.outcome == \"running\"\n"
                                  "expect vehicle.kmh > 40\n"
                                  "expect skidmarks.marks <= 8\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace vg::test
