// The car's drivetrain and brakes on flat asphalt, over every car and every upgrade: the
// launch ranks the cars by their Acceleration stat without running the driven wheels away,
// braking reaches the tyres' grip on both axles, and a parked car holds on a slope.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrivingWorld.h"

namespace vg::test {
namespace {

constexpr float k100 = 100 / 3.6f;

// Seconds from rest to 100 km/h at full throttle, and how long the driven wheels slipped
// past 0.5 once the car had left the line (the first second).
struct Launch {
  float seconds = 0;
  float spinning = 0;
};

struct DrivetrainWorld : DrivingWorld {
  Launch LaunchTo100(CarController& car) {
    Launch l;
    int steps = 0;
    DriveUntil(car, {.throttle = 1}, 40, [&] {
      ++steps;
      float slip = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        WheelHit hit;
        if (car.carTemplate.wheels[i].drive && car.wheels[i]->GetGroundHit(hit)) slip = std::max(slip, hit.forwardSlip);
      }
      if (steps * dt > 1 && slip > 0.5f) l.spinning += dt;
      return car.forwardSpeed >= k100;
    });
    l.seconds = steps * dt;
    return l;
  }
};

TEST_F(DrivetrainWorld, ZeroTo100RanksTheCarsByAccelerationAndEveryUpgradeImprovesIt) {
  std::vector<float> stock;
  for (int number = 1; number <= 5; ++number) {
    float previous = 1e9f;
    for (int upgrades = 0; upgrades <= 5; ++upgrades) {
      SCOPED_TRACE(testing::Message() << "car " << number << " after " << upgrades << " upgrades");
      CarController& car = Spawn(number, upgrades);
      Steps(25);
      const Launch l = LaunchTo100(car);
      EXPECT_GE(car.forwardSpeed, k100 - 0.1f);
      EXPECT_LT(l.seconds, previous);
      EXPECT_LE(l.spinning, 1.0f) << "driven wheels past 0.5 slip";
      if (upgrades == 0) stock.push_back(l.seconds);
      previous = l.seconds;
      engine.DestroyImmediate(car.gameObject());
    }
  }
  // The stock cars' Acceleration stats rise with their number.
  for (std::size_t i = 1; i < stock.size(); ++i) EXPECT_LT(stock[i], stock[i - 1]) << "car " << i + 1;
}

TEST_F(DrivetrainWorld, BrakingFrom100KmhReachesTheGripOnBothAxles) {
  for (int number = 1; number <= 5; ++number)
    for (int upgrades = 0; upgrades <= 5; ++upgrades) {
      SCOPED_TRACE(testing::Message() << "car " << number << " after " << upgrades << " upgrades");
      CarController& car = Spawn(number, upgrades);
      Steps(25);
      DriveUntil(car, {.throttle = 1}, 40, [&] { return car.forwardSpeed >= k100; });
      const Vector3 from = Pos(car);
      const float v0 = car.forwardSpeed;
      float front = 0, rear = 0;
      int sampled = 0;
      const int steps = DriveUntil(car, {.brake = 1}, 10, [&] {
        WheelHit f, r;
        if (car.forwardSpeed > 5 && car.wheels[0]->GetGroundHit(f) && car.wheels[2]->GetGroundHit(r)) {
          front += f.forwardSlip, rear += r.forwardSlip;
          ++sampled;
        }
        return car.forwardSpeed < 0.05f;
      });
      const float distance = Vector3::Distance(from, Pos(car));
      const float g = v0 * v0 / (2 * distance) / 9.81f;
      EXPECT_GE(g, 0.85f) << distance << " m in " << steps * dt << " s";
      ASSERT_GT(sampled, 0);
      front /= static_cast<float>(sampled), rear /= static_cast<float>(sampled);
      EXPECT_LT(front, 0) << "braking slips";
      EXPECT_LT(rear, 0);
      EXPECT_LE(std::max(front, rear) / std::min(front, rear), 2.0f) << "front " << front << ", rear " << rear;
      EXPECT_NEAR(Yaw(car.gameObject()), 0, 3.0f);
      engine.DestroyImmediate(car.gameObject());
    }
}

TEST_F(DrivetrainWorld, TheSemiRunsAMinuteAtFullThrottleWithoutYawing) {
  CarController& truck = Spawn(5, 5);
  Steps(25);
  float worst = 0;
  DriveUntil(truck, {.throttle = 1}, 60, [&] {
    worst = std::max(worst, std::fabs(Yaw(truck.gameObject())));
    return false;
  });
  EXPECT_LT(worst, 2.0f);
  EXPECT_GT(truck.forwardSpeed * 3.6f, 0.95f * Authored(5, 5).Speed);
}

// A 10° slope of tiles, rising along +z.
struct SlopeWorld : DrivingWorld {
  static constexpr float kSlope = 10;
  void SetUp() override {
    DrivingWorld::SetUp();
    GameObject& hill = engine.CreateObject("Hill");
    hill.SetPosition({0, 200, 0});
    hill.SetRotation(Quaternion::Euler(-kSlope, 0, 0));
    for (int z = -2; z < 2; ++z) {
      GameObject& tile = engine.CreateObject("Tile", &hill);
      tile.SetLocalPosition({0, -0.5f, z * 100.0f + 50});
      tile.AddComponent<BoxCollider>().size = {100, 1, 100};
    }
  }
  // Ground under the hill's point `z` metres up its length, and the hill's rotation.
  Vector3 OnHill(float z) const { return Vector3{0, 200, 0} + Quaternion::Euler(-kSlope, 0, 0) * Vector3{0, 0, z}; }
};

TEST_F(SlopeWorld, AParkedCarHoldsOnTenDegrees) {
  struct Case {
    const char* hold;
    DriveControls controls;
    float most;  // metres in 30 s
  };
  for (const Case& c : {Case{"handbrake", {.handbrake = 1}, 0.02f}, Case{"foot brake", {.brake = 1}, 0.01f}})
    for (int number = 1; number <= 5; ++number) {
      SCOPED_TRACE(testing::Message() << "car " << number << " on the " << c.hold);
      for (bool facingDown : {false, true}) {
        CarController& car = Spawn(number, 0, OnHill(number * 15.0f - 40),
                                   facingDown ? Quaternion::Euler(kSlope, 180, 0) : Quaternion::Euler(-kSlope, 0, 0));
        // A short drive, the foot brake held through the stop, then the parking hold.
        DriveUntil(car, {.throttle = 1}, 1.5f, [] { return false; });
        DriveUntil(car, {.brake = 1}, 5, [] { return false; });
        DriveUntil(car, c.controls, 1, [] { return false; });
        const Vector3 parked = Pos(car);
        DriveUntil(car, c.controls, 30, [] { return false; });
        EXPECT_LT(Vector3::Distance(parked, Pos(car)), c.most) << (facingDown ? "facing down" : "facing up");
        EXPECT_FALSE(car.currentGear < 0) << "a held brake never engages reverse";
        engine.DestroyImmediate(car.gameObject());
      }
    }
}

}  // namespace
}  // namespace vg::test
