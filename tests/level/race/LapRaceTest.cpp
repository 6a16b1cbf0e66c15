// Lap races: the checker arms the lap line, armed crossings count laps on the HUD, AI cars
// count on the same armed crossings once each, the player's last crossing decides the run
// from its position, and the finish zone stops the clock or blows up a wrong-way car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/race/FinishLineController.h"
#include "level/race/FinishPointMechanism.h"
#include "level/race/RaceEntrant.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "profile/MConstants.h"

namespace vg {
namespace {

struct RaceWorld {
  Engine engine;
  LevelsManager& race = engine.CreateObject("LevelsManager").AddComponent<LevelsManager>();
  HudMenuManager& hud = engine.CreateObject("HUD").AddComponent<HudMenuManager>();
  FinishLineController& finish = engine.CreateObject("FinishZone").AddComponent<FinishLineController>();
  FinishPointMechanism& checker = engine.CreateObject("Checker").AddComponent<FinishPointMechanism>();
  FinishPointMechanism& line = engine.CreateObject("LapLine").AddComponent<FinishPointMechanism>();
  GameObject& hurdle = engine.CreateObject("Hurdle");
  GameObject& cylinder = engine.CreateObject("Cylinder");
  Text& lapText = engine.CreateObject("Laps", &hud.gameObject()).AddComponent<Text>("");
  BoxCollider& player = Collider("Car/Body", "PlayerCollider");
  BoxCollider& playerTrigger = Collider("Car/Trigger", "PlayerTrigger");
  std::vector<RaceEntrant*> ai;
  std::vector<BoxCollider*> aiBodies;

  explicit RaceWorld(int opponents = 0) {
    checker.isfinishLineCorectChecker = true;
    checker.hurdle = hurdle;
    finish.cylinder = cylinder;
    hud.lapText.push_back(lapText);
    for (const char* name : {"Results", "LapComplete", "ParkingProgress"}) {
      GameObject& o = engine.CreateObject(name, &hud.gameObject());
      o.SetActive(false);
    }
    hud.gameOverMenu = engine.FindIncludingInactive("HUD/Results");
    hud.LapCompleteGo = engine.FindIncludingInactive("HUD/LapComplete");
    hud.parkingProgress = engine.FindIncludingInactive("HUD/ParkingProgress");
    for (int i = 0; i < opponents; ++i) {
      GameObject& car = engine.CreateObject("AI" + std::to_string(i + 1));
      ai.push_back(&car.AddComponent<RaceEntrant>());
      GameObject& body = engine.CreateObject("Body", &car);
      body.tag = "AICarCollider";
      aiBodies.push_back(&body.AddComponent<BoxCollider>());
    }
    MConstants::isPlayerWin = true;  // what a previous run may have left
    Frames(1);
  }
  BoxCollider& Collider(const std::string& path, const char* tag) {
    const auto slash = path.find('/');
    GameObject* root = engine.Find(path.substr(0, slash));
    if (!root) root = &engine.CreateObject(path.substr(0, slash));
    GameObject& o = engine.CreateObject(path.substr(slash + 1), root);
    o.tag = tag;
    return o.AddComponent<BoxCollider>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(0.02);
  }
  // The player drives through the checker and over the line; `armed` false skips the checker.
  void PlayerLap(bool armed = true) {
    if (armed) checker.OnTriggerEnter(player);
    line.OnTriggerEnter(player);
  }
  void AiLap(std::size_t i, bool armed = true) {
    if (armed) checker.OnTriggerEnter(*aiBodies[i]);
    line.OnTriggerEnter(*aiBodies[i]);
  }
  bool resultsShown() const { return hud.gameOverMenu->activeSelf(); }
};

TEST(LapRaceTest, OnlyCrossingsAfterTheCheckerCountLaps) {
  const struct {
    const char* name;
    std::vector<bool> crossings;  // per crossing of the line: whether the checker came first
    int laps;
  } cases[] = {
      {"checker, line, checker, line", {true, true}, 2},
      {"line alone", {false}, 0},
      {"checker, line, line", {true, false}, 1},
  };
  for (const auto& c : cases) {
    RaceWorld w;
    for (bool armed : c.crossings) w.PlayerLap(armed);
    EXPECT_EQ(w.race.PlayerLaps, c.laps) << c.name;
    EXPECT_EQ(w.finish.currentRountLaps, c.laps) << c.name;
    EXPECT_EQ(w.lapText.text, c.laps ? std::to_string(c.laps) + "/2 Lap" : "") << c.name;
    EXPECT_EQ(w.hurdle.activeSelf(), c.laps == 0) << c.name;  // the checker hides it
  }
  RaceWorld w;
  w.PlayerLap();
  EXPECT_TRUE(w.hud.LapCompleteGo->activeSelf());
  w.Frames(101);
  EXPECT_FALSE(w.hud.LapCompleteGo->activeSelf());  // the banner goes after 2 s
}

TEST(LapRaceTest, ThePlayersLastCrossingDecidesTheRunFromItsPosition) {
  const struct {
    const char* name;
    int aheadOfPlayer;  // AI cars home before the player
    int position;
    bool win;
  } cases[] = {{"first", 0, 1, true}, {"second", 1, 2, false}, {"last of four", 3, 4, false}};
  for (const auto& c : cases) {
    RaceWorld w(3);
    for (int lap = 0; lap < 3; ++lap)
      for (int i = 0; i < c.aheadOfPlayer; ++i) w.AiLap(static_cast<std::size_t>(i));
    w.PlayerLap();
    w.PlayerLap();
    EXPECT_FALSE(w.resultsShown()) << c.name;
    EXPECT_EQ(w.lapText.text, "2/2 Lap") << c.name;
    w.PlayerLap();  // the third crossing ends two laps
    EXPECT_TRUE(w.resultsShown()) << c.name;
    EXPECT_EQ(w.race.PlayerPosition, c.position) << c.name;
    EXPECT_EQ(MConstants::isPlayerWin, c.win) << c.name;
    EXPECT_EQ(MConstants::isRaceLost, !c.win) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(w.ai[static_cast<std::size_t>(i)]->finished, i < c.aheadOfPlayer) << c.name;
  }
}

TEST(LapRaceTest, AnAiCarFinishesOnThePlayersCrossingsAndOnlyOnce) {
  RaceWorld w(1);
  RaceEntrant& car = *w.ai[0];
  w.AiLap(0, false);  // over the line from the start, never through the checker
  EXPECT_EQ(car.currentLap, 1);
  w.AiLap(0);
  w.AiLap(0);
  EXPECT_FALSE(car.finished);  // two crossings: the player would not be through either
  w.Frames(5);
  w.AiLap(0);
  EXPECT_TRUE(car.finished);
  EXPECT_TRUE(car.inBrakeZone);
  EXPECT_FLOAT_EQ(car.endTime, static_cast<float>(w.engine.time().time));
  EXPECT_EQ(w.race.totalVehicleReachedBeforePlayer, 1);
  w.AiLap(0, false);  // creeping back over the line
  w.AiLap(0);         // or a full lap more
  EXPECT_EQ(w.race.totalVehicleReachedBeforePlayer, 1);
}

TEST(LapRaceTest, FinishZoneStopsTheClockArmedAndExplodesAWrongWayCar) {
  {
    RaceWorld w;
    w.checker.OnTriggerEnter(w.player);
    w.finish.OnTriggerEnter(w.player);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(w.hud.parkingProgress->activeSelf());
    EXPECT_FALSE(w.resultsShown());
    w.Frames(100);
    w.finish.OnTriggerStay(w.player);
    EXPECT_TRUE(w.cylinder.activeSelf());  // 2 s exactly is not yet later
    w.Frames(1);
    w.finish.OnTriggerStay(w.player);
    EXPECT_FALSE(w.cylinder.activeSelf());
  }
  for (bool withExplosion : {true, false}) {
    RaceWorld w;
    int explosions = 0;
    if (withExplosion) w.finish.explode = [&explosions] { ++explosions; };
    MConstants::isRaceLost = true;
    w.finish.OnTriggerEnter(w.player);  // the main collider alone sets nothing off
    EXPECT_FALSE(MConstants::isGameOver);
    w.finish.OnTriggerEnter(w.playerTrigger);
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_FALSE(MConstants::isRaceLost);  // the results say "You Crashed!"
    EXPECT_EQ(explosions, withExplosion ? 1 : 0);
    EXPECT_EQ(w.resultsShown(), !withExplosion);
    w.Frames(249);
    EXPECT_EQ(w.resultsShown(), !withExplosion);
    w.Frames(2);
    EXPECT_TRUE(w.resultsShown());
  }
}

TEST(LapRaceTest, TimesListHoldsEachCarsRaceTimeAscending) {
  RaceWorld w(3);
  Level& level = w.engine.CreateObject("Level").AddComponent<Level>();
  const float times[3][2] = {{0, 95}, {1.5f, 80}, {3, 990}};
  for (std::size_t i = 0; i < 3; ++i) {
    w.ai[i]->startTime = times[i][0];
    w.ai[i]->endTime = times[i][1];
    level.smartCarList.push_back(Ref<Component>(w.ai[i]));
  }
  level.timesList = {7};
  level.setTimesList();
  EXPECT_EQ(level.timesList, (std::vector<float>{78.5f, 95, 987}));
}

}  // namespace
}  // namespace vg
