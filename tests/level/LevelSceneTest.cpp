// The level scene as the game builds it, entered through the menus by the host's shortcut:
// bootstrap and HUD, free drive, the checkpoint chain driven by trigger events, respawn,
// the finish outcome with its delayed calls, the timed mission's clock and the repairs made
// to the run's obvious faults (clock stopped at the finish, level number kept within the
// scene, a locked car replaced, the free-drive reset point, spin zeroed).
#include <gtest/gtest.h>

#include <string>

#include "level/CheckPoint.h"
#include "level/CheckPointController.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelVehicleSpawner.h"
#include "level/LevelsManager.h"
#include "level/ReadyToGO.h"
#include "level/Timer.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/MobileControls.h"
#include "support/AuthoredContent.h"
#include "support/GameHarness.h"
#include "world/props/SnowController.h"
#include "world/props/WorldLook.h"

namespace vg::test {
namespace {

HostOptions Play(int environment, int level) {
  HostOptions o;
  o.runEnvironment = environment;
  o.runLevel = level;
  return o;
}

class LevelRun {
 public:
  explicit LevelRun(HostOptions options) : game(std::move(options)) { game.host().Frames(3); }

  GameHarness game;

  Engine& engine() { return game.engine(); }
  GameObject& Object(const std::string& path) {
    GameObject* o = engine().FindIncludingInactive(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  CarController& Car() { return *LevelVehicleSpawner::instance->car(); }
  // Where the car's origin goes for a spawn point: the car stands on its wheels there.
  Vector3 SpawnedAt(const GameObject& point) {
    return point.position() + point.rotation() * Vector3{0, Car().carTemplate.rideHeight() + 0.02f, 0};
  }
  Collider& PlayerCollider() { return *Car().gameObject().Find("Body")->GetComponent<Collider>(); }
  void Enter(const std::string& path) {
    engine().SendTrigger(TriggerPhase::Enter, Object(path), PlayerCollider());
  }
  nlohmann::json Level() { return game.State()["level"]; }
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(LevelSceneTest, EachEnvironmentGetsItsAuthoredLookAndOnlyTheGlacierSnows) {
  const struct {
    int environment;
    bool coloured, snow;
  } cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("environment " + std::to_string(c.environment));
    LevelRun run(Play(c.environment, 1));
    const WorldLook* look = run.engine().FindObjectOfType<WorldLook>();
    EXPECT_EQ(look != nullptr, c.coloured);
    EXPECT_TRUE(!look || (look->sky && look->ground && look->water));
    const SnowController* snow = run.engine().FindObjectOfType<SnowController>();
    ASSERT_EQ(snow != nullptr, c.snow);
    if (!snow) continue;
    // The emitter hangs over the chase camera (placed before the camera follows the car).
    ASSERT_TRUE(snow->Camera && snow->Camera->gameObject().CompareTag("MainCamera"));
    ASSERT_TRUE(snow->RainFallParticleSystem);
    const Vector3 cam = snow->Camera->gameObject().position();
    EXPECT_NEAR(snow->RainFallParticleSystem->position().y, cam.y + snow->RainHeight, 0.5f);  // the camera moves after it
  }
}

TEST(LevelSceneTest, LevelModeActivatesTheLevelSpawnsAtItsMarkerAndShowsTheHud) {
  LevelRun run(Play(1, 3));
  EXPECT_EQ(run.engine().activeSceneName(), "Car_Stunt_Levels");
  // Every level keeps its entry and mission; only the one played has a track and bodies.
  for (int n = 1; n <= 15; ++n) {
    const GameObject& level = run.Object("Levels/Level" + std::to_string(n));
    EXPECT_EQ(level.activeSelf(), n == 3) << n;
    EXPECT_EQ(level.children().empty(), n != 3) << n;
    EXPECT_FALSE(level.GetComponent<vg::Level>()->MissionInfo.empty()) << n;
  }
  EXPECT_FALSE(run.Object("FreeMode").activeSelf());
  GameObject& marker = run.Object("Levels/Level3/LastKnownPosition");
  EXPECT_FALSE(marker.activeSelf());
  ExpectNear(run.Car().gameObject().position(), run.SpawnedAt(marker), 0.05f);  // it has settled on its springs a little
  EXPECT_EQ(CheckPointController::instance->resetPoint.get(), &marker);
  EXPECT_EQ(run.Car().gameObject().tag, "Player");

  const nlohmann::json s = run.game.State();
  EXPECT_EQ(s["texts"]["Canvas/HUD/Coins"], "500");
  EXPECT_EQ(s["texts"]["Canvas/HUD/Position"], "1/6 Pos");
  EXPECT_EQ(s["level"]["hud"]["mission"], "Beat the clock: reach the finish before the time runs out");
  // The run starts in its first frame: no countdown, the mission panel closed, controls on.
  EXPECT_TRUE(MConstants::isGameStarted);
  EXPECT_EQ(ReadyToGO::count, 5);
  EXPECT_FALSE(run.Object("Canvas/MissionInfo").activeSelf());
  EXPECT_TRUE(run.engine().FindObjectOfType<MobileControls>(true)->enabled());
  // The guide marker stands on the first checkpoint's target, which is green.
  GameObject& first = run.Object("Levels/Level3/CheckPoints/CheckPoint1");
  EXPECT_EQ(LevelsManager::instance->Bot->parent(), &first);
  EXPECT_EQ(CheckPointController::instance->targetCheckPoint.get(), first.Find("Target"));
  EXPECT_EQ(first.GetComponent<Renderer>()->material, "checkpoint_green");

  const auto& events = run.game.analytics().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].service, "custom");
  EXPECT_EQ(events[0].name, "level_start");
  EXPECT_EQ(events[0].parameters.at("level_index"), "3");
  EXPECT_EQ(events[1].name, "level_start3");
}

// A lap race's direction arrow over the lap line goes with its opponents: the default
// profile's mode hides both, a run that shows the opponents shows it too.
TEST(LevelSceneTest, TheRaceDirectionIndicatorHidesWithTheOpponents) {
  for (bool opponents : {false, true}) {
    SCOPED_TRACE(opponents ? "opponents shown" : "the profile's mode 1");
    HostOptions options = Play(1, 13);
    options.opponents = opponents;
    LevelRun run(options);
    ASSERT_EQ(run.game.profile().CurrentMode, 1);
    EXPECT_EQ(run.Object("Levels/Level13/Race/DirectionIndicator").activeSelf(), opponents);
    EXPECT_EQ(run.Object("Levels/Level13/Race/Opponents/AICar1").activeSelf(), opponents);
  }
}

TEST(LevelSceneTest, FreeDriveSpawnsAtItsPointWithTheFreeDriveSentenceAndNoLevelStart) {
  LevelRun run(Play(1, 0));
  for (int n = 1; n <= 15; ++n) {
    EXPECT_FALSE(run.Object("Levels/Level" + std::to_string(n)).activeSelf());
    EXPECT_TRUE(run.Object("Levels/Level" + std::to_string(n)).children().empty()) << n;  // no level track in free drive
  }
  EXPECT_TRUE(run.Object("FreeMode").activeSelf());
  GameObject& spawn = run.Object("FreeModeSpawnPoint");
  // Within 0.5 m in height: the free-drive ground is one 3 km box, and the physics' wheel rays
  // lose precision on boxes that large (the car rides about 0.36 m high on it).
  const Vector3 at = run.Car().gameObject().position(), want = run.SpawnedAt(spawn);
  EXPECT_NEAR(at.x, want.x, 0.05f);
  EXPECT_NEAR(at.z, want.z, 0.05f);
  EXPECT_NEAR(at.y, want.y, 0.5f);
  EXPECT_EQ(run.Level()["hud"]["mission"], "Drive Freely To Collect Coins and Unlock Monster Trucks!");
  EXPECT_TRUE(run.game.analytics().events().empty());
  // The scene gives free drive its spawn point as the reset point.
  EXPECT_EQ(CheckPointController::instance->resetPoint.get(), &spawn);
}

TEST(LevelSceneTest, CheckpointsAdvanceTheChainAndTheResetPoint) {
  LevelRun run(Play(1, 7));  // level 7 has a pick point second
  const std::string chain = "Levels/Level7/CheckPoints/";
  GameObject& second = run.Object(chain + "CheckPoint2");
  EXPECT_FALSE(second.GetComponent<BoxCollider>()->enabled());

  run.Enter(chain + "CheckPoint1");
  EXPECT_FALSE(run.Object(chain + "CheckPoint1").activeSelf());
  EXPECT_TRUE(second.GetComponent<BoxCollider>()->enabled());
  EXPECT_EQ(CheckPointController::instance->targetCheckPoint.get(), second.Find("Target"));
  EXPECT_EQ(LevelsManager::instance->Bot->parent(), &second);
  EXPECT_EQ(CheckPointController::instance->resetPoint.get(), run.Object(chain + "CheckPoint1").Find("Target"));
  EXPECT_EQ(CheckPointController::instance->pickAudioSource->playCount(), 1);

  // A pick point stays and can be entered again; another collider is ignored.
  run.Enter(chain + "CheckPoint2");
  run.Enter(chain + "CheckPoint2");
  EXPECT_TRUE(second.activeSelf());
  EXPECT_EQ(CheckPointController::instance->pickAudioSource->playCount(), 3);
  GameObject& stranger = run.engine().CreateObject("Crate");
  Collider& crate = stranger.AddComponent<Collider>();
  run.engine().SendTrigger(TriggerPhase::Enter, run.Object(chain + "CheckPoint3"), crate);
  EXPECT_TRUE(run.Object(chain + "CheckPoint3").activeSelf());
  EXPECT_EQ(CheckPointController::instance->resetPoint.get(), second.Find("Target"));
}

TEST(LevelSceneTest, ResetPutsTheCarThreeMetresAboveTheResetPointAtRest) {
  LevelRun run(Play(1, 1));
  GameObject& car = run.Car().gameObject();
  car.SetPosition({30, 2, 400});
  car.SetRotation(Quaternion::Euler(0, 0, 170));  // on its roof
  Rigidbody* body = car.GetComponent<Rigidbody>();
  if (body) {
    body->SetVelocity({5, 0, 3});
    body->SetAngularVelocity({0, 4, 2});
  }
  LevelVehicleSpawner::instance->ResetCar();
  GameObject& marker = run.Object("Levels/Level1/LastKnownPosition");
  ExpectNear(car.position(), marker.position() + Vector3{0, 3, 0});
  EXPECT_TRUE(SameRotation(car.rotation(), marker.rotation()));
  if (body) {
    ExpectNear(body->velocity(), Vector3::zero());
    ExpectNear(body->angularVelocity(), Vector3::zero());
  }
  EXPECT_EQ(LevelVehicleSpawner::instance->countAd, 0);  // level mode counts no resets

  run.Enter("Levels/Level1/CheckPoints/CheckPoint1");
  LevelVehicleSpawner::instance->ResetCar();
  GameObject& target = *run.Object("Levels/Level1/CheckPoints/CheckPoint1").Find("Target");
  ExpectNear(car.position(), target.position() + Vector3{0, 3, 0});
  EXPECT_TRUE(SameRotation(car.rotation(), target.rotation()));
}

TEST(LevelSceneTest, FreeDriveResetsAskForTheResetAdEverySecondTime) {
  LevelRun run(Play(1, 0));
  run.game.host().Wait(1.5);  // the stand-in networks load their interstitials
  int paused = 0;
  for (int reset = 1; reset <= 4; ++reset) {
    LevelVehicleSpawner::instance->ResetCar();
    EXPECT_EQ(LevelVehicleSpawner::instance->countAd, reset);
    GameObject& pause = *LevelVehicleSpawner::instance->PauseMenu;
    if (pause.activeSelf()) {
      ++paused;
      pause.SetActive(false);
    }
    EXPECT_EQ(paused, reset / 2) << "after reset " << reset;
  }
}

TEST(LevelSceneTest, FinishWinsFreezesAndEndsTheRunWithTheClockStopped) {
  LevelRun run(Play(1, 3));  // timed, 90 s
  Timer& timer = *Timer::Instance;
  // Reach the finish with one second left: the 2 s to the results must not run it out.
  run.game.host().Wait(89.0);
  EXPECT_FALSE(MConstants::isGameOver);
  const std::string chain = "Levels/Level3/CheckPoints/";
  run.Enter(chain + "Finish");
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_TRUE(run.Object(chain + "FinishCelebration").activeSelf());
  EXPECT_FALSE(run.engine().FindObjectOfType<CarCamera>(true)->enabled());
  EXPECT_EQ(LevelsManager::instance->winSoundSource->playCount(), 1);
  const float stoppedAt = timer.time;
  Rigidbody* body = run.Car().gameObject().GetComponent<Rigidbody>();
  run.game.host().Wait(1.05);
  if (body) {
    EXPECT_TRUE(body->isKinematic);
  }
  EXPECT_FALSE(MConstants::isGameOver);
  run.game.host().Wait(1.0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(MConstants::isTimeOver);
  EXPECT_TRUE(HudMenuManager::instance->gameOverMenu->activeSelf());
  EXPECT_FLOAT_EQ(timer.time, stoppedAt);
  EXPECT_EQ(run.Level()["outcome"], "won");
  run.game.host().Wait(4.0);  // 6 s after the finish its celebration is hidden again
  EXPECT_FALSE(run.Object(chain + "FinishCelebration").activeSelf());
}

TEST(LevelSceneTest, FinishInFirstPersonLeavesThatViewBeforeTheCameraStops) {
  LevelRun run(Play(1, 1));
  CarCamera& camera = *run.engine().FindObjectOfType<CarCamera>(true);
  camera.ChangeCamera(CameraMode::FPS);
  run.Enter("Levels/Level1/CheckPoints/Finish");
  EXPECT_FALSE(camera.isFirstPerson());
  EXPECT_FALSE(camera.enabled());
}

TEST(LevelSceneTest, TheSensitivitySliderCopiesItsValueToTheHud) {
  GameHarness game;
  game.profile().SensivityValue = 0.1f;  // shown as the floor, 0.3
  game.Tap("SettingsButton");
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 0.3f);
  game.host().Slide("Canvas/SettingsPopup/Sensitivity", 0.8f);
  EXPECT_FLOAT_EQ(HudMenuManager::sensitivity, 0.8f);
  EXPECT_FLOAT_EQ(game.profile().SensivityValue, 0.8f);
}

TEST(LevelSceneTest, TimedLevelStartsAtItsLimitLessAFrameAndAStandingCarRunsOutOfTime) {
  LevelRun run(Play(1, 3));
  // Three frames in: the clock began at 90 s less the first frame and counts down.
  EXPECT_EQ(Timer::ClockText(90.0f - 1.0f / 60), "01 : 29");
  EXPECT_EQ(run.game.State()["texts"]["Canvas/HUD/Timer"], "01 : 29");
  run.game.host().Wait(91.0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isTimeOver);
  EXPECT_FALSE(MConstants::isPlayerWin);
  EXPECT_EQ(run.game.State()["texts"]["Canvas/HUD/Timer"], "00 : 00");
  EXPECT_EQ(run.Level()["outcome"], "time over");
}

TEST(LevelSceneTest, SurvivalLevelIsWonWhenItsTimeRunsOut) {
  LevelRun run(Play(1, 12));
  ASSERT_TRUE(LevelsManager::instance->CurrentLevel()->isSurvivalMission);
  run.game.host().Wait(181.0);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_FALSE(MConstants::isTimeOver);
}

TEST(LevelSceneTest, ANumberPastTheLastLevelPlaysTheLastLevel) {
  LevelRun run(Play(1, 15));
  MConstants::CurrentLevelNumber = 16;  // what winning level 15 leaves behind
  run.engine().LoadScene(MConstants::Env_1);
  run.game.host().Frames(2);
  EXPECT_TRUE(run.Object("Levels/Level15").activeSelf());
  EXPECT_EQ(LevelsManager::instance->CurrentLevel(), run.Object("Levels/Level15").GetComponent<Level>());
  ExpectNear(run.Car().gameObject().position(), run.SpawnedAt(run.Object("Levels/Level15/LastKnownPosition")), 0.05f);
}

TEST(LevelSceneTest, ALockedOrUnknownCarIsReplacedByTheNearestUnlockedOne) {
  struct Case {
    int selected;
    bool secondUnlocked;
    int expectedCar;
  };
  for (const Case c : {Case{3, false, 1}, Case{4, true, 2}, Case{9, true, 2}, Case{0, false, 1}}) {
    SCOPED_TRACE(c.selected);
    LevelRun run(Play(1, 1));
    run.game.profile().CurrentSelectedVehicle = c.selected;
    run.game.profile().CarsList[1].isLocked = !c.secondUnlocked;
    run.engine().LoadScene(MConstants::Env_1);
    run.game.host().Frames(2);
    EXPECT_EQ(LevelVehicleSpawner::instance->selectedCarIndex, c.expectedCar - 1);
    EXPECT_NE(LevelVehicleSpawner::instance->car(), nullptr);
  }
}

TEST(LevelSceneTest, ReleasingAiCarsTwiceNeverRunsPastTheList) {
  Engine engine;
  GameObject& o = engine.CreateObject("Level");
  Level& level = o.AddComponent<Level>();
  for (int i = 0; i < 2; ++i) {
    Component& driver = engine.CreateObject("AI" + std::to_string(i)).AddComponent<Collider>();
    driver.setEnabled(false);
    level.smartCarList.push_back(driver);
  }
  level.DeActiveCameras();
  level.DeActiveCameras();
  for (int i = 0; i < 120; ++i) engine.RunFrame(1.0 / 30);
  EXPECT_EQ(level.index, 2);
  for (const Ref<Component>& car : level.smartCarList) EXPECT_TRUE(car->enabled());
}

TEST(LevelSceneTest, CountdownFromStepTwoShowsTheLastTwoCamerasThenReleases) {
  LevelRun run(Play(1, 2));
  ReadyToGO& ready = *run.engine().FindObjectOfType<ReadyToGO>(true);
  MobileControls& controls = *run.engine().FindObjectOfType<MobileControls>(true);
  controls.setEnabled(false);
  Level& level = *LevelsManager::instance->CurrentLevel();
  ReadyToGO::count = 2;
  ready.StartGame();
  auto shown = [&](std::size_t text, std::size_t camera) {
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(ready.TextArray[i]->activeSelf(), i == text) << "text " << i;
      EXPECT_EQ(level.CamerasList[i]->activeSelf(), i == camera) << "camera " << i;
    }
  };
  shown(2, 2);
  run.game.host().Wait(2.05);  // real time: the wait ends on the first frame at or past 2 s
  shown(3, 3);
  EXPECT_FALSE(controls.enabled());
  run.game.host().Wait(2.0);
  for (const Ref<GameObject>& t : ready.TextArray) EXPECT_FALSE(t->activeSelf());
  EXPECT_TRUE(controls.enabled());
  EXPECT_EQ(ReadyToGO::count, 4);
}

TEST(LevelSceneTest, ClockTextAndStars) {
  struct Clock {
    float seconds;
    const char* text;
  };
  for (const Clock c : {Clock{65.5f, "01 : 05"}, Clock{600, "10 : 00"}, Clock{0, "00 : 00"}, Clock{59.99f, "00 : 59"}})
    EXPECT_EQ(Timer::ClockText(c.seconds), c.text) << c.seconds;

  LevelRun run(Play(1, 1));
  Level& level = *LevelsManager::instance->CurrentLevel();
  Timer& timer = *Timer::Instance;
  struct Stars {
    float limit, time;
    int stars;
  };
  for (const Stars s : {Stars{100, 70, 3}, Stars{100, 85, 2}, Stars{100, 86, 1}, Stars{100, 150, 1}, Stars{0, 5, 1}}) {
    level.time = s.limit;
    timer.time = s.time;
    EXPECT_EQ(timer.getStars(), s.stars) << s.limit << " " << s.time;
  }
}

TEST(LevelSceneTest, WaterLiesOnTheLayerTheContentNamesWater) {
  const struct {
    const char* names;
    int layer;
  } cases[] = {
      {R"([{"layer": 0, "name": "Default"}, {"layer": 7, "name": "Water"}])", 7},
      {R"([{"layer": 0, "name": "Default"}])", 0},  // no water layer: the default one
  };
  for (const auto& c : cases) {
    GameHarness game(Play(1, 1), false);
    nlohmann::json content = AuthoredContentJson();
    content["layers"]["names"] = nlohmann::json::parse(c.names);
    game.UseContent(content);
    game.Start();
    game.host().Frames(3);
    GameObject* water = game.engine().FindIncludingInactive("Water1");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->layer, c.layer) << c.names;
  }
}

TEST(LevelSceneTest, UnknownEnvironmentOrLevelIsRefused) {
  for (const auto& [options, message] :
       {std::pair{Play(4, 1), "--level 4:1: the content has no environment 4 (it has 1 to 3)"},
        std::pair{Play(1, 16), "--level 1:16: environment 1 has no level 16 (it has 1 to 15)"},
        std::pair{Play(9, 0), "--free-drive 9: the content has no environment 9 (it has 1 to 3)"}}) {
    Engine engine;
    HeadlessHost host(engine, 1.0 / 60);
    const GameSetupResult r = InstallGame(engine, host, options);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, message);
  }
}

}  // namespace
}  // namespace vg::test
