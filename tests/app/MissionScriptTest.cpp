// Cargo and pickup runs through the binary, on the virtual clock: the autodrive brings the
// crates home and wins; slamming the rail at speed spills a crate onto the ground and loses
// with "You Crashed!"; a crate spilled after the finish leaves the win alone; a pickup holds
// the car for a second behind the boarding camera and then hands it back with the goods.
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
  const std::string slam = "autodrive off\nrelease all\nhold throttle 1\n";
  const MissionRun runs[] = {
      {"autodrive brings the crates home", "1:4",
       start + "expect missions.crates.count == 6\nwait 45\nexpect level.outcome == \"won\"\n"
               "expect missions.crates.count == 6\nexpect missions.crates.fallen == 0\nexpect missions.crates.lowest > 25\n"},
      {"a crate spilled onto the ground loses", "1:4",
       start + "wait 10\n" + slam + "hold steer 1\nwait 6\nexpect level.outcome == \"lost\"\n"
               "expect missions.crates.fallen >= 1\nexpect missions.crates.lowest < 5\n"
               "expect endOfRun.results.reason == \"You Crashed!\"\n"},
      {"a crate spilled after the finish leaves the win", "1:4",
       start + "wait 29\nexpect level.outcome == \"finished\"\n" + slam +
               "hold steer 0.6\nwait 4.5\nexpect level.outcome == \"won\"\nexpect missions.crates.lowest < 5\n"
               "expect missions.crates.fallen == 0\n"},
      {"a pickup holds the car, then hands it back with the goods", "1:8",
       start + "expect missions.crates.count == 0\nwait 10.75\nexpect missions.pickup.check == true\n"
               "expect vehicle.canControl == false\nexpect level.car.kinematic == true\n"
               "expect missions.pickup.innerCamera == true\nexpect missions.pickup.mainCamera == false\n"
               "wait 0.75\nexpect level.car.speed == 0\nexpect level.flags.isPassengerPicked == false\n"
               "wait 0.5\nexpect vehicle.canControl == true\nexpect level.car.kinematic == false\n"
               "expect level.flags.isPassengerPicked == true\nexpect missions.pickup.mainCamera == true\n"
               "expect missions.pickup.goodsWaiting == false\nexpect missions.crates.count == 6\n"
               "wait 40\nexpect level.outcome == \"won\"\nexpect missions.crates.fallen == 0\n"},
  };
  for (const MissionRun& r : runs) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    const HostRun run = RunHostScript(dir.path(), std::string("--level ") + r.level, r.script);
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
}

}  // namespace
}  // namespace vg::test
