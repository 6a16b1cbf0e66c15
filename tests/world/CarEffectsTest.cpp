// The behaviours a car carries switch on exactly the physics steps they should: the nitro
// exhaust with the boost input above 1, the brake lights on a change of the brake input only,
// the paddle wheels while the wheel is in water, and the hood view with every view change of
// the chase camera.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Renderer.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/vehicle/CarCamera.h"
#include "platform/vehicle/Vehicles.h"
#include "support/AuthoredContent.h"
#include "world/props/HoodCameraManager.h"
#include "world/props/LightsController.h"
#include "world/props/NosController.h"
#include "world/props/WaterWheel.h"

namespace vg::test {
namespace {

// A car controller whose readings the test writes: switched off, so no drive logic runs.
CarController& StillController(Engine& e, GameObject* parent = nullptr) {
  CarController& c = e.CreateObject("Car", parent).AddComponent<CarController>();
  c.setEnabled(false);
  return c;
}

TEST(CarEffects, TheNitroExhaustShowsOnlyWhileTheBoostInputIsAboveOne) {
  PhysicsScene s;
  Engine& e = s.engine;
  CarController& car = StillController(e);
  NosController& nos = e.CreateObject("Exhaust").AddComponent<NosController>();
  // The exhaust is a root object here, not a child of the car, so the link is set by hand; the
  // brake light test below leaves that to the component.
  nos.carController = car;
  nos.nosParticles = e.CreateObject("Nos");
  nos.defaultParticles = e.CreateObject("Default");
  struct Step {
    float boost;
    bool flames;
  };
  // The limit is strict: exactly 1.0 keeps the flames off while 1.0001 lights them. The last row
  // turns them on again after two dark rows, so the switch has to work repeatedly in both
  // directions.
  for (const Step step : {Step{1.0f, false}, Step{1.6f, true}, Step{1.0001f, true}, Step{1.0f, false},
                          Step{0.5f, false}, Step{2.0f, true}}) {
    SCOPED_TRACE(step.boost);
    car.boostInput = step.boost;
    s.Steps(1);
    EXPECT_EQ(nos.nosParticles->activeSelf(), step.flames);
    EXPECT_EQ(nos.defaultParticles->activeSelf(), !step.flames);
  }
}

TEST(CarEffects, BrakeLightsSwitchOnTheFirstStepOfAChangeAndNeverInBetween) {
  PhysicsScene s;
  Engine& e = s.engine;
  CarController& car = StillController(e);
  // The lights hang under the car and nobody assigns their carController. The check after the
  // first step proves that the component finds the controller among its ancestors.
  GameObject& lightsObject = e.CreateObject("BrakeLights", &car.gameObject());
  LightsController& lights = lightsObject.AddComponent<LightsController>();
  lights.Lights = {e.CreateObject("L", &lightsObject), e.CreateObject("R", &lightsObject)};
  s.Steps(1);
  EXPECT_EQ(lights.carController.get(), &car);
  // The lamps must be dark once the first step has run without braking. That is not counted as a
  // switch, since the first row below still expects zero.
  EXPECT_FALSE(lights.Lights[0]->activeSelf());
  struct Step {
    float brake;
    bool on;
    int switches;  // so far
  };
  // A positive input turns the lamps on and exactly 0 turns them off; a negative one leaves them
  // as they are. So -0.3 after 0 stays dark with the count at 2, while -0.3 after 0.2 stays lit
  // with the count at 3, and only the closing 0 makes it 4.
  for (const Step step : {Step{0, false, 0}, Step{0.4f, true, 1}, Step{1, true, 1}, Step{0.01f, true, 1},
                          Step{0, false, 2}, Step{0, false, 2}, Step{-0.3f, false, 2}, Step{0.2f, true, 3},
                          Step{-0.3f, true, 3}, Step{0, false, 4}}) {
    SCOPED_TRACE(step.brake);
    car.brakeInput = step.brake;
    s.Steps(1);
    EXPECT_EQ(lights.isLightOn, step.on);
    // The running count catches needless switching that the on/off state alone would hide, such as
    // lighting lamps that are already lit when the input goes from 0.4 to 1.
    EXPECT_EQ(lights.switches(), step.switches);
    for (const Ref<GameObject>& l : lights.Lights) EXPECT_EQ(l->activeSelf(), step.on);
  }
}

TEST(CarEffects, APaddleWheelReplacesTheWheelWhileInWaterAndTurnsWithIt) {
  PhysicsScene s;
  Engine& e = s.engine;
  GameObject& water = s.Trigger("Water", {0, 0, 10}, {10, 2, 6});
  water.tag = "Water";
  s.Trigger("Puddle", {0, 0, 20}, {10, 2, 4});  // untagged: not water
  // A wheel on a kinematic carrier that the test moves through the volumes.
  GameObject& carrier = e.CreateObject("Carrier");
  Rigidbody& body = carrier.AddComponent<Rigidbody>();
  // A kinematic body is not pulled down by gravity, so the wheel stays at the height and place
  // that SetPosition gives it.
  body.isKinematic = true;
  GameObject& wheel = e.CreateObject("Wheel", &carrier);
  SphereCollider& probe = wheel.AddComponent<SphereCollider>();
  probe.radius = 0.4f;
  probe.isTrigger = true;
  GameObject& tyre = e.CreateObject("Tyre", &wheel);
  tyre.AddComponent<Renderer>().material = "tyre";
  GameObject& paddle = e.CreateObject("Paddle", &wheel);
  paddle.AddComponent<Renderer>().material = "paddle_wheel";
  WaterWheel& ww = wheel.AddComponent<WaterWheel>();
  ww.WheelTransform = tyre;
  ww.WaterWheelTransform = paddle;
  s.Steps(1);
  // The swap is read from the two renderers, not from their objects: the tyre object has to stay
  // usable because its rotation drives the paddle further down.
  const Renderer& tyreMesh = *tyre.GetComponent<Renderer>();
  const Renderer& paddleMesh = *paddle.GetComponent<Renderer>();

  struct Place {
    float z;
    bool paddles;
  };
  // Moving from 10 to 12 stays inside the water and must not drop the paddles. Moving from 12 to
  // 20 leaves the water and enters the untagged trigger in one go, and the second visit to 10
  // shows that the swap can be repeated.
  for (const Place p : {Place{0, false}, Place{10, true}, Place{12, true}, Place{20, false}, Place{10, true},
                        Place{30, false}}) {
    SCOPED_TRACE(p.z);
    carrier.SetPosition({0, 0, p.z});
    s.Steps(2);
    EXPECT_EQ(tyreMesh.enabled(), !p.paddles);
    EXPECT_EQ(paddleMesh.enabled(), p.paddles);
  }

  // The wheel was last left at z 30, out of the water, so this also requires the paddle to keep
  // turning with the tyre while it is hidden.
  tyre.SetLocalRotation(Quaternion::Euler(40, 0, 0));
  s.Steps(1);
  // The angles are not copied axis for axis: the tyre's 40 degrees about x arrive as 40 about y,
  // next to a fixed 90 about z.
  EXPECT_LT(Quaternion::Angle(paddle.localRotation(), Quaternion::Euler(0, 40, 90)), 0.01f);
}

TEST(CarEffects, TheHoodViewFollowsEveryViewChangeOfTheChaseCamera) {
  PhysicsScene s;
  Engine& e = s.engine;
  CarCamera& chase = BuildChaseCamera(e);
  const GameContent& content = AuthoredContent();
  const CarContent& stats = content.profile.CarsList[0];
  CarController& car = SpawnVehicle(e, content.vehicles[0], {stats.Speed, stats.Acceleration, stats.Control, stats.N2O},
                                    {0, 0, 0}, Quaternion::identity());
  GameObject& bodyMesh = e.CreateObject("BodyMesh", &car.gameObject());
  Renderer& body = bodyMesh.AddComponent<Renderer>();
  GameObject& dash = e.CreateObject("Dashboard", &car.gameObject());
  // Nothing here hands the manager the chase camera, so it has to get hold of the view changes by
  // itself.
  HoodCameraManager& hood = car.gameObject().AddComponent<HoodCameraManager>();
  hood.VehicleMain = {body};
  hood.hoodCameraEntities = {dash};
  // This step has to come before the first view change, as it gives the manager its chance to
  // start up. The car then begins in an outside view, with the body drawn and the dashboard off.
  s.Steps(1);
  EXPECT_TRUE(body.enabled());
  EXPECT_FALSE(dash.activeSelf());
  // Twice as many changes as there are modes, so that entering and leaving the first person view
  // is tried more than once.
  for (int change = 0; change < 2 * kCameraModeCount; ++change) {
    chase.ChangeCamera();
    SCOPED_TRACE(ToString(chase.cameraMode));
    // No step runs between ChangeCamera and these checks, so the body and dashboard must have
    // switched by the time that call returns. Updating them on the next physics step instead would
    // fail here.
    EXPECT_EQ(body.enabled(), !chase.isFirstPerson());
    EXPECT_EQ(dash.activeSelf(), chase.isFirstPerson());
  }
}

}  // namespace
}  // namespace vg::test
