// What a new player meets through the binary: the process-wide services exist whatever the
// start scene, the promotion button opens a game on its very first tap, and an open
// advertisement takes every tap, as a full-screen ad does on a phone.
#include <gtest/gtest.h>

#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

TEST(FirstRunTest, ServicesExistWhateverSceneTheRunStartsIn) {
  TempDir dir;
  const HostRun r = RunHostScript(dir.path(), "--scene demo",
                                  "expect scene == demo\n"
                                  "expect ads.adapter == true\n"
                                  "expect ads.broker == true\n"
                                  "wait 1.5\n"
                                  "expect ads.videoReady == true\n"
                                  "expect analytics.count == 0\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(FirstRunTest, ThePromotionButtonOpensAGameOnItsFirstTap) {
  TempDir dir;
  const HostRun r = RunHostScript(dir.path(), "",
                                  "tap PromoGameButton\n"
                                  "expect links[0] exists\n"
                                  "expect analytics.last contains "
                                  "{\"service\":\"logging\",\"name\":\"PromoClick\",\"parameters\":{}}\n"
                                  "state\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("\"links\":[\"https://play.google.com/store/apps/details?id=com.korvanta."),
            std::string::npos)
      << r.output;
}

TEST(FirstRunTest, AnOpenAdvertisementTakesEveryTap) {
  TempDir dir, again;
  // The second visit to mode selection announces a menu advertisement and shows it 0.5 s later.
  const std::string toTheAd =
      "wait 1.5\n"
      "tap PlayButton\n"
      "back\n"
      "tap PlayButton\n"
      "expect menu.popup == VIEW_AD\n"
      "wait 0.6\n"
      "expect ads.overlay exists\n"
      "expect buttons == []\n";
  const HostRun covered = RunHostScript(dir.path(), "", toTheAd + "tap LevelsButton\n");
  EXPECT_EQ(covered.exitCode, 2) << covered.output;
  EXPECT_NE(covered.output.find("'LevelsButton' is covered by AdNetwork/Overlay"), std::string::npos)
      << covered.output;
  // Once it closes, the screen under it takes taps again.
  const HostRun after = RunHostScript(again.path(), "", toTheAd + "wait 2.5\nexpect ads.overlay == null\ntap LevelsButton\n"
                                                                "expect menu.screen == ENVIORNMENT_SELECTION\n");
  EXPECT_EQ(after.exitCode, 0) << after.output;
}

}  // namespace
}  // namespace vg::test
