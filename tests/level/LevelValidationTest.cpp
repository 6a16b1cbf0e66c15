// The level validation run: the autodrive takes the first car (the one a new player has)
// through every authored level of environment 1 on the physics engine, and each run must be
// won at the finish inside the level's time limit; in free drive it drives the area's track
// to its end without falling off. A track that cannot be driven (a jump too long, a bend
// too tight, a deck running into itself) fails here.
#include <gtest/gtest.h>

#include <string>

#include "level/AutoDrive.h"
#include "level/Level.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/Timer.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

struct Drive {
  explicit Drive(int level) : game(Options(level)) {
    game.host().Frames(3);
    autoDrive = game.engine().FindObjectOfType<AutoDrive>(true);
    if (autoDrive) autoDrive->setEnabled(true);
  }
  static HostOptions Options(int level) {
    HostOptions o;
    o.runEnvironment = 1;
    o.runLevel = level;
    return o;
  }
  GameHarness game;
  AutoDrive* autoDrive = nullptr;
};

TEST(LevelValidationTest, AutodriveWinsEveryLevelAtItsFinishInsideItsTime) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    Drive d(n);
    ASSERT_NE(d.autoDrive, nullptr);
    const Level& level = *LevelsManager::instance->CurrentLevel();
    for (double t = 0; t < level.time + 5 && !MConstants::isGameOver; t += 1) d.game.host().Wait(1);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_FALSE(MConstants::isTimeOver);
    ASSERT_NE(d.autoDrive->driver(), nullptr);
    if (d.autoDrive->layout()->loop)  // a lap race ends at the lap line, the laps run
      EXPECT_GT(LevelsManager::instance->PlayerLaps, LevelsManager::instance->currentLevelsNumbersOfLaps);
    else
      EXPECT_TRUE(d.autoDrive->driver()->finished()) << "won without reaching the finish";
    EXPECT_LT(Timer::Instance->time, level.time) << "finished after the time limit";
    EXPECT_EQ(d.autoDrive->resets, 0) << "fell off or got stuck on the way";
  }
}

TEST(LevelValidationTest, AutodriveRunsTheFreeDriveAreaToItsEnd) {
  Drive d(0);
  ASSERT_NE(d.autoDrive, nullptr);
  for (int t = 0; t < 120 && !(d.autoDrive->driver() && d.autoDrive->driver()->finished()); ++t) d.game.host().Wait(1);
  ASSERT_NE(d.autoDrive->driver(), nullptr);
  EXPECT_TRUE(d.autoDrive->driver()->finished());
  EXPECT_EQ(d.autoDrive->resets, 0);
  EXPECT_FALSE(MConstants::isGameOver);  // free drive never ends by itself
}

}  // namespace
}  // namespace vg::test
