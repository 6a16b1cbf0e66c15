// The package's scene objects without driving: a spawned car's tags and registration,
// camera cycling with its hood-view calls, the orbit camera's hint, the on-screen
// controls by scheme, and their reset, camera and pause receivers.
#include <gtest/gtest.h>

#include "content/ContentLoader.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/HoodViewReceiver.h"
#include "platform/vehicle/Vehicles.h"

namespace vg::test {
namespace {

// The content is parsed on the first call and kept for the whole run, so returned references stay
// valid in later tests. Cars are numbered from 1: Template(1) reads index 0, so the argument must
// be at least 1 and at most the number of vehicles.
const VehicleTemplate& Template(int car) {
  static const GameContent content = *LoadContent(DefaultContentJson()).content;
  return content.vehicles[static_cast<std::size_t>(car - 1)];
}

// Sits on a part of the car and counts the hood calls that reach it, so a test can compare them
// with the camera's own call counters.
class HoodCounter : public HoodViewReceiver {
 public:
  int shown = 0, hidden = 0;
  void showHoodCamera() override { ++shown; }
  void HideHoodCamera() override { ++hidden; }
};

// Googletest builds a new fixture for each test, so every test has its own engine. The settings
// are a process-wide singleton and do not start fresh with it, which is why both SetUp and
// TearDown reset them.
struct VehicleScene : ::testing::Test {
  Engine engine;
  CarCamera* camera = nullptr;
  MobileControls* controls = nullptr;
  CarController* car = nullptr;

  // The settings are reset before anything is built, so nothing starts from a scheme left by
  // another test. The single frame at the end lets the parts run once, with the controls still
  // switched off.
  void SetUp() override {
    VehicleSettings::Instance().Reset();
    camera = &BuildChaseCamera(engine);
    controls = &BuildDrivingControls(engine, nullptr);
    car = &SpawnVehicle(engine, Template(1), {120, 18, 45, 35}, {0, 1, 0}, Quaternion::identity());
    engine.RunFrame(0.02);
  }
  void TearDown() override { VehicleSettings::Instance().Reset(); }
};

TEST_F(VehicleScene, TheSpawnedCarIsThePlayersTaggedAndRegistered) {
  GameObject& root = car->gameObject();
  EXPECT_EQ(root.tag, "Player");
  EXPECT_EQ(engine.FindWithTag("Player"), &root);
  ASSERT_NE(root.Find("Body"), nullptr);
  EXPECT_EQ(root.Find("Body")->tag, "PlayerCollider");
  ASSERT_NE(root.Find("Trigger"), nullptr);
  EXPECT_EQ(root.Find("Trigger")->tag, "PlayerTrigger");
  EXPECT_TRUE(root.Find("Trigger")->GetComponent<Collider>()->isTrigger);
  EXPECT_TRUE(car->canControl);
  EXPECT_TRUE(car->engineRunning);
  EXPECT_EQ(camera->playerCar.get(), car);
  EXPECT_EQ(controls->car.get(), car);
  // The tuning holds metres per second and the stat is in km/h: 120 km/h is about 33.33 m/s, and
  // times 3.6 gives 120 again.
  EXPECT_FLOAT_EQ(car->tuning().topSpeed * 3.6f, 120);

  // A car spawned without registration must not take over the camera or the Player tag, even
  // though it comes later than the player's.
  CarController& ai = SpawnVehicle(engine, Template(2), {140, 24, 55, 45}, {10, 1, 0}, Quaternion::identity(),
                                   {.registerAsPlayer = false, .isControllable = false});
  EXPECT_EQ(ai.gameObject().tag, "Untagged");
  EXPECT_FALSE(ai.canControl);
  EXPECT_EQ(camera->playerCar.get(), car);
}

TEST_F(VehicleScene, CyclingReachesFirstPersonAndBackWithOneHoodCallPerChange) {
  // The receiver hangs on the Body child, not on the root, so the camera's call has to find it
  // below the car.
  HoodCounter& hood = car->gameObject().Find("Body")->AddComponent<HoodCounter>();
  EXPECT_EQ(camera->cameraMode, CameraMode::TPS);
  // The camera starts in TPS, so six changes pass through each listed mode once and end where they
  // began.
  const CameraMode order[] = {CameraMode::FPS, CameraMode::WHEEL, CameraMode::FIXED,
                              CameraMode::CINEMATIC, CameraMode::TOP, CameraMode::TPS};
  for (CameraMode want : order) {
    camera->ChangeCamera();
    EXPECT_EQ(camera->cameraMode, want);
    EXPECT_EQ(camera->isFirstPerson(), want == CameraMode::FPS);
    engine.RunFrame(0.02);
  }
  // The first change enters FPS and gives the one show call. The other five changes each give a
  // hide call, also those between two modes that are not first person.
  EXPECT_EQ(hood.shown, 1);
  EXPECT_EQ(hood.hidden, 5);
  EXPECT_EQ(camera->hoodShownCalls, 1);
  EXPECT_EQ(camera->hoodHiddenCalls, 5);  // SetTarget ran before the receiver existed

  // The first-person view rides on the car; switched off, the camera stays where it was.
  camera->ChangeCamera(CameraMode::FPS);
  // The camera takes up its new place during a frame, so one must run before measuring. The
  // tolerance accepts a distance of 0.35 to 1.35 from the car's origin.
  engine.RunFrame(0.02);
  EXPECT_NEAR(Vector3::Distance(camera->gameObject().position(), car->gameObject().position()), 0.85f, 0.5f);
  camera->setEnabled(false);
  // The car is moved far away and a frame is run, so a camera that still followed would show a
  // different position. The comparison is exact because nothing may touch it.
  const Vector3 frozen = camera->gameObject().position();
  car->gameObject().SetPosition({50, 1, 50});
  engine.RunFrame(0.02);
  EXPECT_EQ(camera->gameObject().position(), frozen);
}

TEST_F(VehicleScene, TheOrbitCameraCallsItsReceiverEachTimeItIsSwitchedOn) {
  OrbitCamera& orbit = BuildOrbitCamera(engine);
  int hints = 0;
  orbit.onSwitchedOn = [&] { ++hints; };
  orbit.target = &car->gameObject();
  // A frame with the receiver already set shows that building the orbit camera and giving it a
  // target do not count as switching it on.
  engine.RunFrame(0.02);
  EXPECT_EQ(hints, 0);
  for (int i = 1; i <= 3; ++i) {
    orbit.setEnabled(true);
    engine.RunFrame(0.02);
    EXPECT_EQ(hints, i);
    EXPECT_NEAR(Vector3::Distance(orbit.gameObject().position(), car->gameObject().position()), orbit.distance, 1e-3f);
    // Switching off at the end of each pass makes the next setEnabled(true) a real change, so the
    // count must equal the pass number.
    orbit.setEnabled(false);
  }
}

TEST_F(VehicleScene, TheControlsShowTheWidgetsOfTheSchemeOnlyWhileSwitchedOn) {
  using S = VehicleSettings::MobileController;
  EXPECT_FALSE(controls->gasPedal->visible());
  EXPECT_FALSE(controls->resetButton->IsInteractable());
  struct Case {
    S scheme;
    bool arrows, wheel;
  };
  controls->setEnabled(true);
  // Gyro shows neither arrows nor wheel, while the pedal stays visible in all three schemes. The
  // scheme is changed with the controls already on, so the running frame has to pick it up.
  for (const Case& c : {Case{S::TouchScreen, true, false}, Case{S::Gyro, false, false}, Case{S::SteeringWheel, false, true}}) {
    VehicleSettings::Instance().selectedMobileController = c.scheme;
    engine.RunFrame(0.02);
    EXPECT_EQ(controls->leftArrow->visible(), c.arrows) << ToString(c.scheme);
    EXPECT_EQ(controls->rightArrow->visible(), c.arrows) << ToString(c.scheme);
    EXPECT_EQ(controls->steeringWheel->visible(), c.wheel) << ToString(c.scheme);
    EXPECT_TRUE(controls->gasPedal->visible());
    EXPECT_TRUE(controls->pauseButton->IsInteractable());
  }
  // No frame runs between this call and the checks, so the widgets must be hidden by the switch
  // itself.
  controls->setEnabled(false);
  EXPECT_FALSE(controls->gasPedal->visible());
  EXPECT_FALSE(controls->steeringWheel->visible());
}

TEST_F(VehicleScene, PedalsUnderTheFingerDriveTheCarAndReleaseWhenSwitchedOff) {
  controls->setEnabled(true);
  const Rect gas = controls->gasPedal->rect;
  // The pointer lands 5 units inside the pedal's corner, and the axis value is queued before the
  // same frame, so one frame must carry both to the car.
  engine.input().QueuePointer(gas.x + 5, gas.y + 5, true);
  engine.input().QueueAxis("steer", -0.5f);
  engine.RunFrame(0.02);
  EXPECT_EQ(car->controls.throttle, 1);
  EXPECT_EQ(car->controls.steer, -0.5f);
  // The finger is still down here. The car's controls must return to their defaults at once,
  // without another frame, or the car would keep driving on the last input.
  controls->setEnabled(false);
  EXPECT_EQ(car->controls, DriveControls{});
}

TEST_F(VehicleScene, ResetCameraAndPauseReachTheirReceivers) {
  controls->setEnabled(true);
  int resets = 0, pauses = 0;
  controls->onReset = [&] { ++resets; };
  controls->onPause = [&] { ++pauses; };
  engine.RunFrame(0.02);
  EXPECT_TRUE(controls->resetButton->Click());
  EXPECT_TRUE(controls->pauseButton->Click());
  EXPECT_TRUE(controls->cameraButton->Click());
  EXPECT_EQ(camera->cameraMode, CameraMode::FPS);
  // The R and C keys must act like the reset and camera buttons. After one click and one key
  // press, resets is 2 and the camera has gone from TPS through FPS to WHEEL, while pauses stays
  // at 1.
  engine.input().PressKey(KeyCode::R);
  engine.input().PressKey(KeyCode::C);
  engine.RunFrame(0.02);
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(camera->cameraMode, CameraMode::WHEEL);
  // Without a receiver a press changes nothing and does not crash.
  controls->onReset = nullptr;
  EXPECT_TRUE(controls->resetButton->Click());
}

TEST_F(VehicleScene, TheMinimapFollowsItsTargetAndCanBeHidden) {
  Minimap& map = BuildMinimap(engine);
  EXPECT_EQ(map.gameObject().parent(), nullptr);
  map.SetTarget(&car->gameObject());
  car->gameObject().SetPositionAndRotation({12, 1, -7}, Quaternion::Euler(0, 90, 0));
  engine.RunFrame(0.02);
  EXPECT_FLOAT_EQ(map.mapX, 12);
  // The map is seen from above, so its second coordinate is the world z of -7; the car's height of
  // 1 plays no part.
  EXPECT_FLOAT_EQ(map.mapY, -7);
  EXPECT_NEAR(map.heading, 90, 1e-3f);
  map.gameObject().SetActive(false);
  EXPECT_FALSE(map.isActiveAndEnabled());
}

}  // namespace
}  // namespace vg::test
