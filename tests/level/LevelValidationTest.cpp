// The level sweep: the autodrive takes the first car (the one a new player has) through every
// authored level of every environment on the physics engine, with the AI cars where a level
// races them, and each run must be won at its end inside the level's time limit with no reset,
// while no AI car stands, or drives on without passing a waypoint, for more than 10 s, and each
// finishes; in free drive it drives the area's track to its end without falling off. A track that cannot
// be driven (a jump too long, a bend too tight, a deck running into itself) fails here. Each
// environment is its own ctest entry so the three run side by side; each prints its par times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "level/AutoDrive.h"
#include "level/Level.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/Timer.h"
#include "level/race/RaceEntrant.h"
#include "platform/physics/Rigidbody.h"
#include "support/AuthoredContent.h"
#include "support/GameHarness.h"
#include "world/ai/VelkSmartAICar.h"

namespace vg::test {
namespace {

// Per AI car of a race, the longest it stood (below 5 km/h) and the longest it drove
// without passing a waypoint (circling, or going the wrong way), while it raced.
struct AiWatch {
  struct Car {
    const VelkSmartAICar* car;
    double moved = 0, progressed = 0;
    int passed = 0;
    double worstStall = 0, worstCircle = 0;
  };
  std::vector<Car> cars;

  void Track(const Level& level) {
    for (const Ref<Component>& c : level.smartCarList)
      if (const auto* car = dynamic_cast<const VelkSmartAICar*>(c.get())) cars.push_back({car});
  }
  void Sample(double now) {
    for (Car& c : cars) {
      if (!c.car->enabled() || c.car->race->finished || c.car->totalWaypointPassed != c.passed) {
        c.progressed = now;
        c.passed = c.car->totalWaypointPassed;
      }
      if (!c.car->enabled() || c.car->race->finished || c.car->rigid->velocity().magnitude() * 3.6f > 5) c.moved = now;
      c.worstStall = std::max(c.worstStall, now - c.moved);
      c.worstCircle = std::max(c.worstCircle, now - c.progressed);
    }
  }
  bool AllThrough() const {
    return std::all_of(cars.begin(), cars.end(), [](const Car& c) { return c.car->race->finished; });
  }
};

struct Drive {
  Drive(int environment, int level, const nlohmann::json& content = nullptr) : game(Options(environment, level), false) {
    game.UseContent(content);
    game.Start();
    game.host().Frames(3);
    autoDrive = game.engine().FindObjectOfType<AutoDrive>(true);
    if (autoDrive) autoDrive->setEnabled(true);
    if (LevelsManager::instance && LevelsManager::instance->CurrentLevel())
      watch.Track(*LevelsManager::instance->CurrentLevel());
  }
  static HostOptions Options(int environment, int level) {
    HostOptions o;
    o.runEnvironment = environment;
    o.runLevel = level;
    o.opponents = true;  // lap races are driven against their AI cars
    return o;
  }
  // Drives until the run ends or the limit (plus a margin) has passed; in a race, then on
  // until every AI car is through (or a minute more), watching them all the way.
  void UntilOver(double limit) {
    const double step = watch.cars.empty() ? 1 : 0.1;
    for (double t = 0; t < limit + 5 && !MConstants::isGameOver; t += step) Advance(step);
    for (double t = 0; t < 60 && !watch.AllThrough(); t += step) Advance(step);
  }
  void Advance(double seconds) {
    game.host().Wait(seconds);
    watch.Sample(game.engine().time().time);
  }
  GameHarness game;
  AutoDrive* autoDrive = nullptr;
  AiWatch watch;
};

class LevelSweepTest : public testing::TestWithParam<int> {};

TEST_P(LevelSweepTest, AutodriveWinsEveryLevelAtItsEndInsideItsTime) {
  const int environment = GetParam();
  const std::size_t count = AuthoredContent().environments.at(static_cast<std::size_t>(environment - 1)).levels.size();
  ASSERT_EQ(count, 15u);
  std::string table = "par times, environment " + std::to_string(environment) + " (autodrive, car 1):\n";
  for (int n = 1; n <= static_cast<int>(count); ++n) {
    SCOPED_TRACE("level " + std::to_string(environment) + ":" + std::to_string(n));
    Drive d(environment, n);
    ASSERT_NE(d.autoDrive, nullptr);
    const Level& level = *LevelsManager::instance->CurrentLevel();
    d.UntilOver(level.time);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(MConstants::isPlayerWin);
    EXPECT_FALSE(MConstants::isTimeOver);
    ASSERT_NE(d.autoDrive->driver(), nullptr);
    if (level.isSurvivalMission) {
      // survived: the clock ran out with the car still on the deck
    } else if (d.autoDrive->layout()->loop) {  // a lap race ends at the lap line, the laps run
      EXPECT_GT(LevelsManager::instance->PlayerLaps, LevelsManager::instance->currentLevelsNumbersOfLaps);
    } else {
      EXPECT_TRUE(d.autoDrive->driver()->finished()) << "won without reaching the finish";
      EXPECT_LT(Timer::Instance->time, level.time) << "finished after the time limit";
    }
    EXPECT_EQ(d.autoDrive->resets, 0) << "fell off or got stuck on the way";
    for (const AiWatch::Car& c : d.watch.cars) {
      SCOPED_TRACE(c.car->gameObject().name);
      EXPECT_LE(c.worstStall, 10.0) << "stood still";
      EXPECT_LE(c.worstCircle, 10.0) << "passed no waypoint";
      EXPECT_TRUE(c.car->race->finished) << "did not finish within a minute of the player";
    }
    char row[96];
    std::snprintf(row, sizeof row, "  %d:%-2d  %6.1f s of %4.0f s%s\n", environment, n, Timer::Instance->time, level.time,
                  MConstants::isPlayerWin ? "" : "  NOT WON");
    table += row;
  }
  std::printf("%s", table.c_str());
}

TEST_P(LevelSweepTest, AutodriveRunsTheFreeDriveAreaToItsEnd) {
  Drive d(GetParam(), 0);
  ASSERT_NE(d.autoDrive, nullptr);
  for (int t = 0; t < 120 && !(d.autoDrive->driver() && d.autoDrive->driver()->finished()); ++t) d.game.host().Wait(1);
  ASSERT_NE(d.autoDrive->driver(), nullptr);
  EXPECT_TRUE(d.autoDrive->driver()->finished());
  EXPECT_EQ(d.autoDrive->resets, 0);
  EXPECT_FALSE(MConstants::isGameOver);  // free drive never ends by itself
}

INSTANTIATE_TEST_SUITE_P(Environments, LevelSweepTest, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int>& info) { return "env" + std::to_string(info.param); });

TEST(LevelContentTest, NoTwoLevelsOrFreeDriveAreasShareATrack) {
  // The built-in content loaded, so every file passed the validator; here the tracks must differ.
  std::set<std::string> seen;
  const nlohmann::json content = AuthoredContentJson();
  for (const nlohmann::json& env : content.at("environments")) {
    const std::string where = "environment " + env.at("environment").dump();
    EXPECT_TRUE(seen.insert(env.at("freeDrive").at("track").dump()).second) << where << " free drive";
    for (const nlohmann::json& level : env.at("levels"))
      EXPECT_TRUE(seen.insert(level.at("track").dump()).second) << where << " level " << level.at("number");
  }
}

// Level 1:2 with its first gap widened to `gap` metres.
nlohmann::json WithFirstGap(double gap) {
  nlohmann::json content = AuthoredContentJson();
  for (nlohmann::json& s : content["environments"][0]["levels"][1]["track"]["segments"])
    if (s.contains("gap")) {
      s["gap"] = gap;
      break;
    }
  return content;
}

TEST(LevelContentTest, AGapNoCarCanJumpIsRefusedAndOneTheFirstCarCannotFailsTheSweep) {
  const ContentResult refused = LoadContent(WithFirstGap(90).dump());
  EXPECT_FALSE(refused.content);
  EXPECT_NE(refused.Message().find("fastest car"), std::string::npos) << refused.Message();

  // Within the fastest car's reach, so the file loads, but beyond the first car's: not won cleanly.
  Drive d(1, 2, WithFirstGap(45));
  ASSERT_NE(d.autoDrive, nullptr);
  d.UntilOver(LevelsManager::instance->CurrentLevel()->time);
  EXPECT_FALSE(MConstants::isPlayerWin && d.autoDrive->resets == 0);
}

}  // namespace
}  // namespace vg::test
