// Cargo and pickup runs through the binary, on the virtual clock: the autodrive brings the
// crates home and wins; a load thrown off the deck loses with "You Crashed!"; a crate spilled
// after the finish leaves the win alone; a pickup holds the car for a second behind the
// boarding camera and then hands it back with the goods. Scripts wait on the state with `until`.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

struct MissionRun {
  const char* name;
  const char* level;
  std::string script;
};

TEST(MissionScriptTest, CargoAndPickupRunsEndAsTheirCratesAndZonesDecide) {
  const std::string start = "wait 4\nautodrive on\n";
  const MissionRun runs[] = {
      {"autodrive brings the crates home", "1:4",
       start + "expect missions.crates.count == 6\nuntil 80 level.outcome == \"won\"\n"
               "expect missions.crates.count == 6\nexpect missions.crates.fallen == 0\nexpect missions.crates.lowest > 25\n"},
      // Level 4's first straight has no rails: full lock at speed throws the load off the deck.
      {"a crate spilled onto the ground loses", "1:4",
       "wait 4\nhold throttle 1\nuntil 10 level.car.speed > 12\nhold steer 1\nuntil 8 level.outcome == \"lost\"\n"
       "expect missions.crates.fallen >= 1\nexpect missions.crates.lowest < 5\n"
       "expect endOfRun.results.reason == \"You Crashed!\"\n"},
      // Its last straight has none either: the load goes over the side after the finish.
      {"a crate spilled after the finish leaves the win", "1:4",
       start + "until 80 level.outcome == \"finished\"\nautodrive off\nrelease all\nhold throttle 1\nhold steer 1\n"
               "wait 4\nexpect level.outcome == \"won\"\nexpect missions.crates.lowest < 5\n"
               "expect missions.crates.fallen == 0\n"},
      {"a pickup holds the car, then hands it back with the goods", "1:8",
       start + "expect missions.crates.count == 0\nuntil 40 missions.pickup.check == true\n"
               "expect vehicle.canControl == false\nexpect level.car.kinematic == true\n"
               "expect missions.pickup.innerCamera == true\nexpect missions.pickup.mainCamera == false\n"
               "wait 0.9\nexpect level.car.kinematic == true\nexpect level.flags.isPassengerPicked == false\n"
               "until 0.5 level.flags.isPassengerPicked == true\nexpect vehicle.canControl == true\n"
               "expect level.car.kinematic == false\nexpect missions.pickup.mainCamera == true\n"
               "expect missions.pickup.goodsWaiting == false\nexpect missions.crates.count == 6\n"
               "until 80 level.outcome == \"won\"\nexpect missions.crates.fallen == 0\n"},
  };
  for (const MissionRun& r : runs) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    const HostRun run = RunHostScript(dir.path(), std::string("--level ") + r.level, r.script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

TEST(MissionScriptTest, UntilFailsLikeExpectWhenTheStateNeverComes) {
  TempDir dir;
  const HostRun run = RunHostScript(dir.path(), "--level 1:4", "until 0.5 level.outcome == \"won\"\n");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("line 1: until failed after 0.5 s: level.outcome is \"running\", expected == \"won\""), std::string::npos)
      << run.output;
}

}  // namespace
}  // namespace vg::test
