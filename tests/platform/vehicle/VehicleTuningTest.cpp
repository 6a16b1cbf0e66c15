// The stat mapping and the drive logic, without physics: every garage upgrade step raises
// what its stat stands for; pedals, reverse, gears, boost and canControl behave as the
// game reads them.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ContentLoader.h"
#include "platform/vehicle/CarDrive.h"
#include "platform/vehicle/CarTuning.h"
#include "profile/CarUpgrade.h"

namespace vg::test {
namespace {

// Loaded on first use and kept until the program ends. The drive fixture holds a reference into
// it, so the content has to outlive the tests.
const GameContent& Content() {
  static const GameContent content = *LoadContent(DefaultContentJson()).content;
  return content;
}

// Starts from the car's stats in the default profile and applies five upgrades. The profile's car
// list and the vehicle list are paired by index, so they must keep the same order, and the profile
// needs an entry for every vehicle.
TEST(VehicleTuningTest, EveryUpgradeStepOfEveryCarRaisesWhatItsStatStandsFor) {
  for (std::size_t i = 0; i < Content().vehicles.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i + 1));
    const VehicleTemplate& car = Content().vehicles[i];
    CarStats stats = StatsOf(Content().profile.CarsList[i]);
    CarTuning before = TuneCar(car, stats);
    EXPECT_FLOAT_EQ(before.topSpeed * 3.6f, stats.Speed);
    for (int step = 1; step <= 5; ++step) {
      SCOPED_TRACE("upgrade " + std::to_string(step));
      stats = Upgraded(stats);
      const CarTuning after = TuneCar(car, stats);
      EXPECT_FLOAT_EQ(after.topSpeed * 3.6f, stats.Speed);
      EXPECT_GT(after.engineAcceleration, before.engineAcceleration);
      EXPECT_GT(after.motorTorque, before.motorTorque);
      EXPECT_GT(after.steerAngle, before.steerAngle);
      EXPECT_GT(after.sidewaysStiffness, before.sidewaysStiffness);
      EXPECT_GT(after.steerSpeed, before.steerSpeed);
      EXPECT_GT(after.boostAcceleration, before.boostAcceleration);
      EXPECT_GT(after.boostSeconds, before.boostSeconds);
      EXPECT_GT(after.boostTopSpeed, after.topSpeed);
      // Steering must rise strictly at each step and still stay within the lock limit. The limit
      // can therefore be reached on the fifth step at the earliest; reaching it sooner would leave
      // the next step without a gain and fail the check above.
      EXPECT_LE(after.steerAngle, car.drive.steerLockMax);
      // Each step is measured against the one before it, not against the unupgraded car, so a
      // single flat step cannot hide behind earlier gains.
      before = after;
    }
  }
}

TEST(VehicleTuningTest, DamagedStatsStillGiveADrivableCar) {
  const VehicleTemplate& car = Content().vehicles[0];
  // Zero, a negative number, NaN and infinity go into all four stats at once. NaN is false in
  // every ordered comparison, so a limit made of plain comparisons can let it through.
  for (float bad : {0.0f, -5.0f, NAN, INFINITY}) {
    const CarTuning t = TuneCar(car, {bad, bad, bad, bad});
    EXPECT_TRUE(std::isfinite(t.topSpeed) && t.topSpeed > 0) << bad;
    EXPECT_TRUE(std::isfinite(t.motorTorque) && std::isfinite(t.steerAngle) && std::isfinite(t.boostSeconds)) << bad;
    EXPECT_GE(t.steerAngle, car.drive.steerLockMin);
  }
  // A finite but far too large speed of 5000 is held at the car's own maximum, while the other
  // three stats are ordinary values.
  EXPECT_FLOAT_EQ(TuneCar(car, {5000, 20, 50, 40}).topSpeed * 3.6f, car.drive.maxSpeedKmh);
}

TEST(VehicleTuningTest, StatsFromADamagedSaveAreHeldSoNoCarOutrunsItsChassis) {
  // A save may hold any number; 100,000 in every stat once gave 7,483 km/h.
  for (const VehicleTemplate& car : Content().vehicles) {
    SCOPED_TRACE(car.name);
    const CarTuning huge = TuneCar(car, {1e5f, 1e5f, 1e5f, 1e5f});
    // Tuning from 100,000 must equal tuning from the highest allowed stat, which shows that larger
    // stats gain nothing beyond that limit.
    const CarTuning held = TuneCar(car, {tuning::kMaxStat, tuning::kMaxStat, tuning::kMaxStat, tuning::kMaxStat});
    EXPECT_FLOAT_EQ(huge.engineAcceleration, held.engineAcceleration);
    EXPECT_FLOAT_EQ(huge.boostAcceleration, held.boostAcceleration);
    EXPECT_FLOAT_EQ(huge.boostSeconds, held.boostSeconds);
    // The boost gain comes on top of the held speed. For instance, a maximum of 200 km/h with a
    // gain of 0.2 would allow 240 km/h.
    EXPECT_FLOAT_EQ(huge.boostTopSpeed * 3.6f, car.drive.maxSpeedKmh * (1 + car.boost.topSpeedGain));
  }
}

// Members are initialised in the order they are declared: the tuning needs the car, and the drive
// needs both, so this order must stay. The drive is new for each test, so gear, steering and boost
// tank do not carry over between tests.
struct DriveFixture : ::testing::Test {
  const VehicleTemplate& car = Content().vehicles[0];
  CarTuning tuning = TuneCar(car, StatsOf(Content().profile.CarsList[0]));
  CarDrive drive{car, tuning};
  static constexpr float dt = 0.02f;
  // Advances the same drive by 0.02 s. The drive keeps its state between calls, so the order of
  // the steps in a test matters.
  CarDrive::Output Step(DriveControls c, float speed, bool canControl = true, bool engine = true) {
    return drive.Step(c, canControl, engine, speed, speed, dt);  // the wheels roll with the car
  }
};

TEST_F(DriveFixture, BrakeInputIsZeroUnlessBrakingAndBoostInputIsOneUnlessBoosting) {
  auto out = Step({.throttle = 1}, 10);
  EXPECT_EQ(drive.brakeInput, 0.0f);
  EXPECT_EQ(drive.boostInput, 1.0f);
  EXPECT_GT(out.motorTorque, 0);
  // The brake input follows the pedal and scales the torque: a pedal at 0.7 gives 0.7 of the tuned
  // brake torque, and the motor gives no pull meanwhile.
  out = Step({.brake = 0.7f}, 10);
  EXPECT_FLOAT_EQ(drive.brakeInput, 0.7f);
  EXPECT_FLOAT_EQ(out.brakeTorque, 0.7f * tuning.brakeTorque);
  EXPECT_EQ(out.motorTorque, 0);
  out = Step({.throttle = 1, .boost = 1}, 10);
  // The boost input is a factor that rests at 1 rather than 0, so boosting shows as a value above
  // 1.
  EXPECT_GT(drive.boostInput, 1.0f);
  EXPECT_GT(out.boostAcceleration, 0);
  EXPECT_FLOAT_EQ(out.speedCap, tuning.boostTopSpeed);
}

TEST_F(DriveFixture, WithoutControlEveryInputIsIgnored) {
  // Fifty steps make one second, long enough for an input that leaks in slowly, such as steering,
  // to show itself.
  for (int i = 0; i < 50; ++i) {
    const auto out = Step({.throttle = 1, .brake = 1, .steer = 1, .boost = 1, .handbrake = 1}, 5, false);
    EXPECT_EQ(out.motorTorque, 0);
    EXPECT_LT(out.brakeTorque, 0.05f * tuning.brakeTorque);  // only the engine's own braking
    EXPECT_EQ(out.handbrakeTorque, 0);
    EXPECT_EQ(out.steerAngle, 0);
    EXPECT_EQ(out.boostAcceleration, 0);
  }
  EXPECT_EQ(drive.boostInput, 1.0f);
  EXPECT_EQ(drive.brakeInput, 0.0f);
  EXPECT_FALSE(drive.reversing);
}

TEST_F(DriveFixture, BrakeAtAStandstillReversesAndTheThrottleEndsIt) {
  // At a standstill the brake pedal selects reverse, shown as gear -1. The following steps rely on
  // this state.
  Step({.brake = 1}, 0);
  EXPECT_TRUE(drive.reversing);
  EXPECT_EQ(drive.currentGear, -1);
  // Once reversing, the same pedal drives backwards: the torque is negative and the speed cap is
  // the one for reverse.
  const auto back = Step({.brake = 1}, -2);
  EXPECT_LT(back.motorTorque, 0);
  EXPECT_EQ(drive.brakeInput, 0.0f);  // the brake lights do not show while reversing
  EXPECT_FLOAT_EQ(back.speedCap, tuning.reverseTopSpeed);
  // Only 0.1 m/s beyond the reverse top speed the pull must already be gone, so the pedal cannot
  // push the car further.
  EXPECT_EQ(Step({.brake = 1}, -tuning.reverseTopSpeed - 0.1f).motorTorque, 0);
  const auto stop = Step({.throttle = 1}, -3);  // rolling back: the throttle brakes first
  EXPECT_GT(stop.brakeTorque, 0);
  // Reverse ends when the throttle is pressed at a standstill, and the drive is then in first
  // gear.
  Step({.throttle = 1}, 0);
  EXPECT_FALSE(drive.reversing);
  EXPECT_EQ(drive.currentGear, 1);
}

TEST_F(DriveFixture, GearsClimbWithSpeedAndTheEngineSpeedStaysInItsRange) {
  int gear = 1;
  // The speed rises in steps of 0.5 m/s up to the top speed. The gear may hold or climb but not
  // fall, and the last one must be reached before the loop ends.
  for (float v = 0; v <= tuning.topSpeed; v += 0.5f) {
    Step({.throttle = 1}, v);
    EXPECT_GE(drive.currentGear, gear);
    gear = drive.currentGear;
    EXPECT_GE(drive.engineRPM, car.drive.idleRPM);
    EXPECT_LE(drive.engineRPM, car.drive.maxRPM);
  }
  EXPECT_EQ(gear, static_cast<int>(car.drive.gears.size()));
  // The limiter: no pull once top gear turns the engine past its maximum, just above the top speed.
  EXPECT_GT(Step({.throttle = 1}, tuning.topSpeed).motorTorque, 0);
  EXPECT_EQ(Step({.throttle = 1}, tuning.topSpeed * 1.05f).motorTorque, 0);
  // The last argument switches the engine off, and then the engine speed is zero instead of
  // staying at idle.
  Step({}, 0, true, false);
  EXPECT_EQ(drive.engineRPM, 0);
}

TEST_F(DriveFixture, TheBoostTankEmptiesWhileBoostingAndRefillsSlowly) {
  // The expected number of boosted steps: a boost of 3 s, for instance, would take 3 / 0.02 = 150.
  const int steps = static_cast<int>(std::lround(tuning.boostSeconds / dt));
  int boosted = 0;
  // The extra ten steps are a stop for a tank that does not empty; the check below then fails
  // instead of the loop running forever. One step of difference is allowed for rounding.
  while (drive.boostTank > 0 && boosted < steps + 10) {
    Step({.throttle = 1, .boost = 1}, 20);
    ++boosted;
  }
  EXPECT_NEAR(boosted, steps, 1);
  Step({.throttle = 1, .boost = 1}, 20);
  EXPECT_EQ(drive.boostInput, 1.0f);
  for (int i = 0; i < 50; ++i) Step({.throttle = 1}, 20);
  // Each step without boost adds 0.25 * 0.02 = 0.005, so the refused step and the fifty after it
  // make 51 * 0.005 = 0.255.
  EXPECT_NEAR(drive.boostTank, 51 * 0.25f * dt, 1e-4f);  // the refused step refills too
}

TEST_F(DriveFixture, SteeringMovesAtItsOwnSpeedAndGivesUpLockWithSpeed) {
  const auto first = Step({.steer = 1}, 0);
  // The input moves towards the pressed value by the steering speed times 0.02 s instead of
  // jumping to 1.
  EXPECT_NEAR(drive.steerInput, tuning.steerSpeed * dt, 1e-6f);
  EXPECT_GT(first.steerAngle, 0);
  for (int i = 0; i < 100; ++i) Step({.steer = 1}, 0);
  EXPECT_FLOAT_EQ(Step({.steer = 1}, 0).steerAngle, tuning.steerAngle);
  // The steering input is already at its full value from the steps before, so the smaller angle
  // comes from the speed alone.
  EXPECT_LT(Step({.steer = 1}, tuning.topSpeed).steerAngle, tuning.steerAngle * 0.5f);
}

}  // namespace
}  // namespace vg::test
