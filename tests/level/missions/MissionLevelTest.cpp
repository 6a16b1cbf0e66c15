// Mission levels as the game builds them: a pickup level finished without its pickup loses
// with the package-missed reason, and the level's figures walk to the zone and stand there.
#include <gtest/gtest.h>

#include "level/AutoDrive.h"
#include "level/GameOverMenuManager.h"
#include "level/LevelVehicleSpawner.h"
#include "level/missions/PassengersSitting.h"
#include "level/missions/PickPassengers.h"
#include "platform/engine/Animator.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

constexpr int kPickupLevel = 8;

HostOptions PickupLevel() {
  HostOptions o;
  o.runEnvironment = 1;
  o.runLevel = kPickupLevel;
  return o;
}

TEST(MissionLevel, APickupLevelFinishedWithoutThePickupLosesWithThePackageMissed) {
  GameHarness game(PickupLevel());
  game.host().Wait(4);  // the countdown
  AutoDrive* drive = game.engine().FindObjectOfType<AutoDrive>(true);
  ASSERT_NE(drive, nullptr);
  drive->setEnabled(true);
  // Through the first checkpoint, then past the zone as if the car had jumped it.
  const PickPassengers* zone = game.engine().FindObjectOfType<PickPassengers>();
  ASSERT_NE(zone, nullptr);
  for (int f = 0; f < 60 * 20 && !(drive->driver() && drive->driver()->distance() > 88); ++f) game.host().Frames(1);
  ASSERT_LT(drive->driver()->distance(), 95.0f);  // short of the zone
  EXPECT_FALSE(zone->isReady);
  GameObject& car = LevelVehicleSpawner::instance->car()->gameObject();
  const TrackSample past = drive->layout()->At(150);
  car.SetPositionAndRotation(past.position + Vector3{0, 1, 0}, Quaternion::Euler(0, past.heading, 0));
  for (int t = 0; t < 90 && !MConstants::isGameOver; ++t) game.host().Wait(1);
  EXPECT_FALSE(zone->check);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_TRUE(MConstants::isPassengerMissed);
  EXPECT_EQ(game.State()["endOfRun"]["results"]["reason"], "You Missed The Pacakage!");
}

TEST(MissionLevel, TheFiguresWalkToTheZoneAndStandThere) {
  GameHarness game(PickupLevel());
  game.host().Wait(8);
  const PickPassengers* zone = game.engine().FindObjectOfType<PickPassengers>();
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->passenger.size(), 3u);
  for (const Ref<PassengersSitting>& p : zone->passenger) {
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->canISit) << p->gameObject().name;
    EXPECT_EQ(p->anim->state(), "stop");
    EXPECT_LT((p->tt.back()->position() - p->gameObject().position()).sqrMagnitude(), 0.1f) << p->gameObject().name;
  }
}

}  // namespace
}  // namespace vg::test
