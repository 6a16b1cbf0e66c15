// Lap races through the whole game with their opponents shown: the AI cars leave the grid
// 1.5 s apart and get going, brake in brake zones and run their laps; the HUD counts the
// player's laps, the player's position is the order of crossings and decides the results;
// a wrong-way entry into the finish zone blows the car up; a seed replays the same race; a
// car against a rail or the player's car backs up and races on, one turned round turns back,
// one on its side is set upright. The level sweep watches every authored race for AI cars
// that stall or circle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "level/AutoDrive.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/race/FinishLineController.h"
#include "level/race/RaceEntrant.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Text.h"
#include "profile/MConstants.h"
#include "support/GameHarness.h"
#include "world/ai/VelkSmartAICar.h"
#include "world/ai/VelkWaypointsContainer.h"

namespace vg::test {
namespace {

HostOptions RaceOptions(int level, std::uint32_t seed = 1) {
  HostOptions o;
  o.runEnvironment = 1;
  o.runLevel = level;
  o.opponents = true;
  o.seed = seed;
  return o;
}

std::vector<VelkSmartAICar*> Opponents() {
  std::vector<VelkSmartAICar*> cars;
  for (const Ref<Component>& c : LevelsManager::instance->CurrentLevel()->smartCarList)
    cars.push_back(dynamic_cast<VelkSmartAICar*>(c.get()));
  return cars;
}

// What a race run saw, frame by frame.
struct RaceLog {
  std::set<std::string> lapTexts;
  std::vector<float> firstAt10Kmh;  // seconds after its start, per car; -1 never
  // Per car: brake-zone passes entered 15 % above the zone's speed once under way, and those
  // in which it lost at least 5 % of the speed it came in with.
  std::vector<int> zonePasses, zonePassesSlowed;
  std::vector<int> lapsAtPlayersFinish;
  int playerPosition = 0;
  bool resultsShown = false;
  std::string reason;
};

// `topSpeed` > 0 replaces the authored top speed of the AI cars (before they start).
RaceLog Race(GameHarness& game, double seconds, float topSpeed = 0) {
  game.host().Frames(3);
  game.engine().FindObjectOfType<AutoDrive>(true)->setEnabled(true);
  const std::vector<VelkSmartAICar*> cars = Opponents();
  if (topSpeed > 0)
    for (VelkSmartAICar* car : cars) car->maximumSpeed = topSpeed;
  RaceLog log;
  log.firstAt10Kmh.assign(cars.size(), -1);
  log.zonePasses.assign(cars.size(), 0);
  log.zonePassesSlowed.assign(cars.size(), 0);
  std::vector<float> entry(cars.size(), -1), slowest(cars.size(), 0);
  const double frame = 1.0 / 60;
  for (double t = 0; t < seconds && !log.resultsShown; t += frame) {
    game.host().Frames(1);
    for (const Ref<Text>& text : HudMenuManager::instance->lapText) log.lapTexts.insert(text->text);
    for (std::size_t i = 0; i < cars.size(); ++i) {
      const VelkSmartAICar& car = *cars[i];
      if (!car.enabled() || car.race->finished) continue;
      const float kmh = car.rigid->velocity().magnitude() * 3.6f;
      const float since = static_cast<float>(game.engine().time().time) - car.race->startTime;
      if (log.firstAt10Kmh[i] < 0 && kmh >= 10) log.firstAt10Kmh[i] = since;
      if (since < 8) continue;
      // Passes entered well above the zone's speed (in m/s x 3): the brake grows with the excess.
      const float zoneKmh = car.maximumSpeedInBrakeZone / 3 * 3.6f;
      if (car.race->inBrakeZone && entry[i] < 0) entry[i] = slowest[i] = kmh > zoneKmh * 1.15f ? kmh : 0;
      if (car.race->inBrakeZone) slowest[i] = std::min(slowest[i], kmh);
      if (!car.race->inBrakeZone && entry[i] > 0) {
        ++log.zonePasses[i];
        if (slowest[i] < 0.95f * entry[i]) ++log.zonePassesSlowed[i];
      }
      if (!car.race->inBrakeZone) entry[i] = -1;
    }
    if (HudMenuManager::instance->gameOverMenu->activeInHierarchy()) {
      log.resultsShown = true;
      log.playerPosition = LevelsManager::instance->PlayerPosition;
      for (const VelkSmartAICar* car : cars) log.lapsAtPlayersFinish.push_back(car->race->lapsCrossed());
    }
  }
  return log;
}

TEST(LapRaceRunTest, ThreeOpponentsLeaveInTurnBrakeInZonesAndThePlayersPlaceDecidesTheRun) {
  GameHarness game(RaceOptions(13));
  // The authored top speed keeps them below the zones' speeds; here they must reach the zones fast.
  const RaceLog log = Race(game, 150, 200);
  const std::vector<VelkSmartAICar*> cars = Opponents();
  ASSERT_EQ(cars.size(), 3u);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    SCOPED_TRACE("AI car " + std::to_string(i + 1));
    EXPECT_NEAR(cars[i]->race->startTime - cars[0]->race->startTime, 1.5f * static_cast<float>(i), 0.05f);
    EXPECT_GE(log.firstAt10Kmh[i], 0.0f);
    EXPECT_LE(log.firstAt10Kmh[i], 5.0f);
    EXPECT_GE(log.zonePasses[i], 1);
    EXPECT_GE(2 * log.zonePassesSlowed[i], log.zonePasses[i]) << log.zonePassesSlowed[i] << " of " << log.zonePasses[i];
  }
  EXPECT_TRUE(log.lapTexts.count("1/2 Lap"));
  EXPECT_TRUE(log.lapTexts.count("2/2 Lap"));
  ASSERT_TRUE(log.resultsShown);
  // Home before the player: the cars through both laps when the player crossed last.
  const auto ahead = static_cast<int>(std::count_if(log.lapsAtPlayersFinish.begin(), log.lapsAtPlayersFinish.end(),
                                                    [](int crossed) { return crossed > 2; }));
  EXPECT_EQ(log.playerPosition, ahead + 1);
  EXPECT_EQ(MConstants::isPlayerWin, log.playerPosition == 1);
  game.host().Frames(120);
  const nlohmann::json state = game.State();
  EXPECT_EQ(state["endOfRun"]["results"]["reason"], log.playerPosition == 1 ? "" : "You Lost The Race!");
}

TEST(LapRaceRunTest, TheSameSeedGivesTheSameEndTimesAndPhysicsAtEveryStep) {
  std::vector<std::vector<std::uint64_t>> hashes(2);
  std::vector<std::vector<float>> endTimes(2);
  for (int run = 0; run < 2; ++run) {
    GameHarness game(RaceOptions(14, 7));
    PhysicsModule* physics = game.engine().GetModule<PhysicsModule>();
    physics->SetStepObserver(
        [&hashes, run](std::int64_t, std::uint64_t hash) { hashes[static_cast<std::size_t>(run)].push_back(hash); });
    Race(game, 20);
    for (const VelkSmartAICar* car : Opponents()) endTimes[static_cast<std::size_t>(run)].push_back(car->race->endTime);
  }
  EXPECT_EQ(endTimes[0], endTimes[1]);
  ASSERT_EQ(hashes[0].size(), hashes[1].size());
  EXPECT_EQ(hashes[0], hashes[1]);
}

TEST(LapRaceRunTest, AWrongWayEntryIntoTheFinishZoneExplodesTheCarAndLosesFiveSecondsLater) {
  GameHarness game(RaceOptions(13));
  game.host().Frames(3);
  GameObject* zone = game.engine().Find("Levels/Level13/Race/FinishZone");
  ASSERT_NE(zone, nullptr);
  GameObject* player = game.engine().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  player->SetPosition(zone->position() - Vector3{0, 2.4f, 0});  // straight into the bay, unarmed
  game.host().Frames(10);
  EXPECT_TRUE(game.engine().FindIncludingInactive("Fireball")->activeInHierarchy());
  EXPECT_GT(player->GetComponent<Rigidbody>()->velocity().y, 1.0f);  // thrown up
  EXPECT_FALSE(HudMenuManager::instance->gameOverMenu->activeInHierarchy());
  game.host().Wait(5);
  EXPECT_TRUE(HudMenuManager::instance->gameOverMenu->activeInHierarchy());
  game.host().Frames(120);
  EXPECT_EQ(game.State()["endOfRun"]["results"]["reason"], "You Crashed!");
}

// The index of the waypoint nearest to `p`.
int NearestWaypoint(const VelkSmartAICar& car, Vector3 p) {
  const std::vector<Ref<GameObject>>& points = car.waypointsContainer->waypoints;
  int best = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if ((points[i]->position() - p).sqrMagnitude() <
        (points[static_cast<std::size_t>(best)]->position() - p).sqrMagnitude())
      best = static_cast<int>(i);
  return best;
}

TEST(LapRaceRunTest, AnAiCarStuckOrTurnedRoundGetsBackOnTheTrackAndRacesOn) {
  // Halfway up the first straight (x from -6 to 6 between the rails, the race going to +z), at
  // a standstill, each car told the waypoint ahead of where it is put.
  const struct {
    const char* name;
    Vector3 at;
    float heading;
    bool parkPlayerAhead;  // the player's car stands 5.5 m ahead, straight in the way
    bool mustBackUp;       // it cannot come round without
  } cases[] = {
      {"standing the right way", {0, 31.0f, 70}, 0, false, false},  // first: the time to beat
      {"nose against the left rail", {-3.4f, 31.0f, 70}, -80, false, true},
      {"turned round mid-deck", {0, 31.0f, 70}, 180, false, true},
      {"nose against the player's stopped car", {0, 31.0f, 64.5f}, 0, true, false},
  };
  double standingRight = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameHarness game(RaceOptions(13));
    game.host().Frames(3);
    game.host().Wait(6);  // every car away, the player's standing on the grid
    if (c.parkPlayerAhead) {
      GameObject* player = game.engine().FindWithTag("Player");
      ASSERT_NE(player, nullptr);
      player->SetPositionAndRotation(c.at + Vector3{0, 0.2f, 5.5f}, Quaternion::identity());
      player->GetComponent<Rigidbody>()->SetVelocity(Vector3::zero());
    }
    VelkSmartAICar& car = *Opponents()[0];
    car.gameObject().SetPositionAndRotation(c.at, Quaternion::Euler(0, c.heading, 0));
    car.rigid->SetVelocity(Vector3::zero());
    car.rigid->SetAngularVelocity(Vector3::zero());
    car.currentWaypoint = NearestWaypoint(car, c.at + Vector3{0, 0, 12});
    const int passedBefore = car.totalWaypointPassed;
    bool backedUp = false;
    double seconds = 0;
    for (; seconds < 30 && car.totalWaypointPassed < passedBefore + 6; seconds += 1.0 / 60) {
      game.host().Frames(1);
      backedUp = backedUp || (car.reversing && car.lastVelocity < -0.5f);  // really rolling backwards

    }
    EXPECT_TRUE(backedUp || !c.mustBackUp);
    // Six waypoints on: past the first bend, the way a car on the track gets there.
    EXPECT_GE(car.totalWaypointPassed, passedBefore + 6) << "did not race on along the track";
    if (standingRight == 0) standingRight = seconds;
    // Stuck 4 s, backing up 2 s, and coming round: no more lost than that and a turn or two.
    EXPECT_LE(seconds, standingRight + 14) << "took " << seconds << " s, standing right " << standingRight << " s";
    EXPECT_GT(car.gameObject().position().x, 6.0f) << "not round the first bend";
  }
}

TEST(LapRaceRunTest, AnAiCarOnItsSideIsRightedInTheNextStep) {
  GameHarness game(RaceOptions(13));
  game.host().Frames(3);
  game.host().Wait(6);
  VelkSmartAICar& car = *Opponents()[0];
  car.gameObject().SetPositionAndRotation({0, 31.5f, 60}, Quaternion::Euler(0, 0, 90));
  car.rigid->SetVelocity(Vector3::zero());
  car.rigid->SetAngularVelocity(Vector3::zero());
  game.host().Frames(2);
  const float roll = car.gameObject().eulerAngles().z;
  EXPECT_TRUE(roll < 1 || roll > 359) << roll;
}

}  // namespace
}  // namespace vg::test
