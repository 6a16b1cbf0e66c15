// Cars on the physics world: the top speed their Speed stat promises, rising with every
// upgrade; braking from 100 km/h; the turning circle at low speed; a respawn from the roof;
// a trailer through a curve; and a car whose control was taken away.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "DrivingWorld.h"
#include "platform/ui/Button.h"

namespace vg::test {
namespace {

TEST_F(DrivingWorld, FullThrottleReachesTheTopSpeedOfTheStatAndEveryUpgradeRaisesIt) {
  float previous = 0;
  for (int upgrades = 0; upgrades <= 5; ++upgrades) {
    SCOPED_TRACE(testing::Message() << "car 1 after " << upgrades << " upgrades");
    CarController& car = Spawn(1, upgrades);
    Steps(25);  // settle on the springs
    float top = 0;
    DriveUntil(car, {.throttle = 1}, 45, [&] {
      top = std::max(top, car.forwardSpeed * 3.6f);
      return false;
    });
    const float want = Authored(1, upgrades).Speed;
    EXPECT_NEAR(top, want, want * 0.05f);
    EXPECT_GT(top, previous);
    previous = top;
    EXPECT_NEAR(Yaw(car.gameObject()), 0, 3.0f) << "full throttle drives straight (1.5 km)";
    engine.DestroyImmediate(car.gameObject());
  }
}

TEST_F(DrivingWorld, BrakingFrom100KmhStopsWithinAPlausibleDistance) {
  for (int number : {1, 3, 5}) {
    SCOPED_TRACE(testing::Message() << "car " << number);
    CarController& car = Spawn(number, 2);
    Steps(25);
    DriveUntil(car, {.throttle = 1}, 60, [&] { return car.forwardSpeed * 3.6f >= 100; });
    ASSERT_GE(car.forwardSpeed * 3.6f, 99);
    const Vector3 from = Pos(car);
    const int steps = DriveUntil(car, {.brake = 1}, 20, [&] { return car.forwardSpeed < 0.05f; });
    const float distance = Vector3::Distance(from, Pos(car));
    // 100 km/h to rest between 0.45 g and 1.2 g of deceleration.
    EXPECT_GT(distance, 32);
    EXPECT_LT(distance, 88);
    EXPECT_LT(steps * dt, 7.0f);
    EXPECT_NEAR(Yaw(car.gameObject()), 0, 5.0f) << "the car brakes straight";
    engine.DestroyImmediate(car.gameObject());
  }
}

TEST_F(DrivingWorld, SteeringAtLowSpeedTurnsInsideTheTemplatesRange) {
  CarController& car = Spawn(1);
  Steps(25);
  const VehicleTemplate& t = car.carTemplate;
  auto diameter = [&](float lockDeg) { return 2 * t.wheelbase() / std::tan(lockDeg * 3.14159265f / 180); };
  // A slow lap at full lock, holding about 10 km/h.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (int i = 0; i < static_cast<int>(30 / dt); ++i) {
    car.controls = {.throttle = car.forwardSpeed < 2.8f ? 0.4f : 0.0f, .steer = 1};
    engine.RunFrame(dt);
    if (i * dt < 8) continue;  // up to speed and into the circle
    const Vector3 p = Pos(car);
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  const float measured = ((maxX - minX) + (maxZ - minZ)) / 2;
  EXPECT_GT(measured, 0.85f * diameter(t.drive.steerLockMax));
  EXPECT_LT(measured, 1.3f * diameter(t.drive.steerLockMin));
  EXPECT_GT(maxX - minX, 0.8f * (maxZ - minZ)) << "a circle, not a spiral";
}

TEST_F(DrivingWorld, AResetFromTheRoofPutsTheCarBackOnItsWheelsAtRest) {
  CarCamera& camera = BuildChaseCamera(engine);
  MobileControls& controls = BuildDrivingControls(engine, nullptr);
  CarController& car = Spawn(1, 0, {0, 2.5f, 0}, Quaternion::Euler(0, 30, 180));
  controls.setEnabled(true);
  const Vector3 resetPoint{20, 0, 10};
  // What a level's respawn does: the followed car to its reset point, 3 m up, at rest.
  controls.onReset = [&] {
    if (CarController* c = camera.playerCar.get()) c->PlaceAtRest(resetPoint + Vector3{0, 3, 0}, Quaternion::identity());
  };
  Steps(150);
  ASSERT_LT(car.gameObject().up().y, -0.9f) << "lies on its roof";
  EXPECT_EQ(car.groundedWheels, 0);
  ASSERT_TRUE(controls.resetButton->Click());
  Steps(200);
  EXPECT_GT(car.gameObject().up().y, 0.98f);
  EXPECT_EQ(car.groundedWheels, 4);
  EXPECT_LT(car.rigid->velocity().magnitude(), 0.05f);
  EXPECT_NEAR(Pos(car).x, resetPoint.x, 0.2f);
  EXPECT_NEAR(Pos(car).z, resetPoint.z, 0.2f);
}

TEST_F(DrivingWorld, ATrailerFollowsItsTruckThroughACurveAndRestsStill) {
  CarController& truck = Spawn(5, 0, {0, 0, 0});
  TruckTrailer* trailer = truck.gameObject().GetComponentInChildren<TruckTrailer>();
  ASSERT_NE(trailer, nullptr);
  ASSERT_NE(trailer->rigid.get(), nullptr);
  EXPECT_NE(trailer->rigid.get(), truck.rigid.get());
  float worstGap = 0, mostBend = 0;
  auto watch = [&] {
    worstGap = std::max(worstGap, trailer->HitchGap());
    const float bend = std::fabs(Yaw(trailer->gameObject()) - Yaw(truck.gameObject()));
    mostBend = std::max(mostBend, std::min(bend, 360 - bend));
    return false;
  };
  Steps(50);
  DriveUntil(truck, {.throttle = 0.6f}, 6, [&] { return watch() || truck.forwardSpeed > 8; });
  DriveUntil(truck, {.throttle = 0.3f, .steer = 0.7f}, 10, watch);  // the curve
  DriveUntil(truck, {.brake = 1}, 8, [&] { return watch() || truck.forwardSpeed < 0.05f; });
  DriveUntil(truck, {.handbrake = 1}, 3, watch);
  EXPECT_LT(worstGap, 0.05f) << "the hitch holds";
  EXPECT_GT(mostBend, 5.0f) << "the trailer swings behind the truck in the curve";
  // At rest: no shaking (the tyres let a parked body creep a few centimetres a second; that
  // is the wheel model's, and bounded here too).
  const Vector3 before = trailer->gameObject().position();
  float bounce = 0, spin = 0;
  DriveUntil(truck, {.handbrake = 1}, 2, [&] {
    bounce = std::max(bounce, std::fabs(trailer->rigid->velocity().y));
    spin = std::max(spin, trailer->rigid->angularVelocity().magnitude());
    return false;
  });
  EXPECT_LT(bounce, 0.02f);
  EXPECT_LT(spin, 0.05f);
  EXPECT_LT(Vector3::Distance(before, trailer->gameObject().position()), 0.15f);
  EXPECT_LT(trailer->HitchGap(), 0.05f);
}

TEST_F(DrivingWorld, WithoutControlTheInputsDoNothing) {
  // The same inputs for 3 s on two cars side by side, one of them without control.
  CarController& free = Spawn(1, 0, {-20, 0, -1800});
  CarController& car = Spawn(1);
  car.canControl = false;
  Steps(50);
  const Vector3 rest = Pos(car), freeRest = Pos(free);
  const DriveControls all{.throttle = 1, .steer = 1, .boost = 1};
  for (int i = 0; i < static_cast<int>(3 / dt); ++i) {
    car.controls = free.controls = all;
    engine.RunFrame(dt);
  }
  EXPECT_GT(Vector3::Distance(freeRest, Pos(free)), 5.0f);
  EXPECT_LT(Vector3::Distance(rest, Pos(car)), 0.2f);
  EXPECT_EQ(car.boostInput, 1.0f);
  EXPECT_EQ(car.throttleInput, 0.0f);
  engine.DestroyImmediate(free.gameObject());

  // Rolling at 50 km/h: steering, throttle and boost change neither the heading nor the pace.
  car.canControl = true;
  DriveUntil(car, {.throttle = 1}, 30, [&] { return car.forwardSpeed * 3.6f >= 50; });
  car.canControl = false;
  const float yaw = Yaw(car.gameObject()), pace = car.forwardSpeed;
  DriveUntil(car, {.throttle = 1, .steer = 1, .boost = 1}, 2, [] { return false; });
  EXPECT_NEAR(Yaw(car.gameObject()), yaw, 1.0f);
  EXPECT_LE(car.forwardSpeed, pace);
  EXPECT_EQ(car.steerInput, 0.0f);
}

TEST_F(DrivingWorld, WheelsReportGroundAndSlipsAsTheCarDrives) {
  CarController& car = Spawn(2, 3);
  Steps(25);
  for (const auto& w : car.wheels) EXPECT_TRUE(w->isGrounded());
  // Rear-wheel drive from rest at full throttle: the driven wheels spin up.
  float spin = 0;
  DriveUntil(car, {.throttle = 1}, 0.5f, [&] {
    WheelHit hit;
    if (car.wheels[2]->GetGroundHit(hit)) spin = std::max(spin, hit.forwardSlip);
    return false;
  });
  EXPECT_GT(spin, 0.0f);
  EXPECT_GT(car.wheels[2]->rpm(), 0.0f);
  EXPECT_GT(car.currentGear, 0);
}

}  // namespace
}  // namespace vg::test
