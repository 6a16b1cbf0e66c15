// A car held at full throttle in free drive leaves the ground within about 70 s; the level
// catches it and resets it, so however long the run, the car stays in the world. The full
// 24 hours run as bench/free-drive-day.sh; ten minutes show the catch here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "level/FallCatcher.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

TEST(FreeDriveEnduranceTest, ACarDrivenOffTheGroundIsCaughtAndResetAgainAndAgain) {
  TempDir dir;
  // No reset advertisement, so the pause it opens never stops the drive.
  const HostRun r = RunHostScript(dir.path(), "--free-drive 1 --fps 10 --ads interstitial=nofill --ads video=nofill",
                                  "hold throttle 1\n"
                                  "hold boost 1\n"
                                  "wait 600\n"
                                  "expect level.countAd >= 4\n"
                                  "expect vehicle.position[1] > -5\n"
                                  "expect vehicle.position[1] < 100\n"
                                  "expect vehicle.position[0] > -1600\n"
                                  "expect vehicle.position[0] < 1600\n"
                                  "expect vehicle.position[2] > -1600\n"
                                  "expect vehicle.position[2] < 1600\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(FreeDriveEnduranceTest, TheWorldsBoxHoldsItsPiecesAndLosesWhatLeftThem) {
  FallCatcher catcher;
  EXPECT_TRUE(catcher.Lost({0, 0, 0})) << "an empty world holds nothing";
  catcher.Enclose({{0, -0.5f, 0}, Quaternion::identity(), {3000, 1, 3000}});
  // A deck turned 90 degrees about the vertical: 100 m long along x once turned.
  catcher.Enclose({{1500, 30, 0}, Quaternion::Euler(0, 90, 0), {10, 1, 100}});
  struct Case {
    Vector3 p;
    bool lost;
  };
  const Case cases[] = {
      {{0, 1, 0}, false},
      {{0, -1 - FallCatcher::kFallDepth + 0.1f, 0}, false},
      {{0, -1 - FallCatcher::kFallDepth - 0.1f, 0}, true},
      {{1550 + FallCatcher::kEdgeMargin - 1, 30, 0}, false},
      {{1550 + FallCatcher::kEdgeMargin + 1, 30, 0}, true},
      {{0, 0, -1500 - FallCatcher::kEdgeMargin - 1}, true},
      {{0, 30.5f + FallCatcher::kCeiling + 1, 0}, true},
      {{NAN, 1, 0}, true},
      {{0, -3.6e10f, 0}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(catcher.Lost(c.p), c.lost) << c.p.x << ", " << c.p.y << ", " << c.p.z;
}

}  // namespace
}  // namespace vg::test
