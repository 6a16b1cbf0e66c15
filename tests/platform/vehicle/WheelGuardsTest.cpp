// Out-of-range values on a car's wheels and body: each is refused or held in range with a
// warning, and the car stays finite and above the ground; the step hash sees the wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DrivingWorld.h"

namespace vg::test {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST_F(DrivingWorld, BadWheelAndBodyValuesLeaveTheCarFiniteAndOnTheGround) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(CarController&)> spoil;
  };
  const Case cases[] = {
      {"NaN forward stiffness", [](CarController& c) { c.wheels[0]->forwardFriction.stiffness = kNaN; }},
      {"NaN sideways extremum", [](CarController& c) { c.wheels[1]->sidewaysFriction.extremumValue = kNaN; }},
      {"negative asymptote slip", [](CarController& c) { c.wheels[2]->forwardFriction.asymptoteSlip = -1; }},
      {"spin of 1e6 rad/s", [](CarController& c) { c.rigid->SetAngularVelocity({1e6f, 0, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CarController& car = Spawn(1);
    Steps(50);
    for (int i = 0; i < 100; ++i) {
      c.spoil(car);
      car.controls = {.throttle = 1, .steer = 0.3f};
      engine.RunFrame(dt);
    }
    EXPECT_TRUE(Finite(Pos(car)));
    EXPECT_GT(Pos(car).y, 0.0f) << "under the ground";
    for (const auto& w : car.wheels) EXPECT_TRUE(std::isfinite(w->rpm()));
    engine.DestroyImmediate(car.gameObject());
  }
}

TEST_F(DrivingWorld, AHugeTorqueInTheAirSpinsAWheelOnlyUpToItsLimit) {
  CarController& car = Spawn(1, 0, {0, 50, 0});
  car.setEnabled(false);  // the wheel's torque is the test's alone
  for (int i = 0; i < 20; ++i) {
    car.wheels[0]->motorTorque = 1e30f;
    engine.RunFrame(dt);
  }
  const float rim = car.wheels[0]->rpm() * 2 * 3.14159265f / 60 * car.wheels[0]->radius;
  EXPECT_TRUE(std::isfinite(rim));
  EXPECT_LE(rim, 200.5f) << "m/s at the rim";
}

TEST_F(DrivingWorld, TheStepHashSeesTheWheels) {
  // Two cars at rest with one wheel spinning apart: only the wheels differ.
  const auto hashWith = [&](float torque) {
    Engine other;
    other.AddModule<PhysicsModule>(other);
    GameObject& ground = other.CreateObject("Ground");
    ground.SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().size = {100, 1, 100};
    CarController& car = SpawnVehicle(other, Content().vehicles[0], Authored(1), {0, 60, 0}, Quaternion::identity());
    car.setEnabled(false);
    for (int i = 0; i < 5; ++i) {
      car.wheels[0]->motorTorque = torque;
      other.RunFrame(dt);
    }
    return other.GetModule<PhysicsModule>()->stats().stepHash;
  };
  EXPECT_EQ(hashWith(0), hashWith(0));
  EXPECT_NE(hashWith(0), hashWith(200));
}

}  // namespace
}  // namespace vg::test
