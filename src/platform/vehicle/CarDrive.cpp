// Drive logic: the engine turns with the driven wheels through the gearbox, so a spinning
// wheel revs the engine into its limiter instead of running away; gears shift on engine
// speed; a fresh press of the brake at a standstill engages reverse (a brake held through
// the stop keeps the car stopped), the throttle takes it out again; the boost tank empties
// while boosting and refills slowly.
#include "platform/vehicle/CarDrive.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vg {
namespace {
constexpr float kStandstill = 0.5f;     // m/s below which the brake pedal means reverse
constexpr float kPedalDown = 0.1f;
constexpr float kBoostRefill = 0.25f;   // tank seconds regained per second without boost
constexpr float kHandbrakeShare = 1.5f; // of the brake torque, on the rear wheels
constexpr float kReversePull = 0.6f;    // of the forward pull
constexpr float kEngineBraking = 0.03f; // of the brake torque, off the throttle: a coasting car slows and a parked one stays
constexpr float kUpshift = 0.92f;       // of the maximum engine speed
constexpr float kDownshift = 0.62f;     // ... that the next lower gear would turn at
constexpr float kLimiterBand = 0.04f;   // the pull fades over this last share of the engine speed
constexpr float kLimiterMargin = 1.04f; // top gear meets the limiter this far above the top speed

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampSigned(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

CarDrive::CarDrive(const VehicleTemplate& car, const CarTuning& tuning)
    : tuning_(tuning), curve_(car.drive.torqueCurve), idleRPM_(car.drive.idleRPM), maxRPM_(car.drive.maxRPM) {
  if (curve_.empty()) curve_ = {{0, 1}};
  if (!car.drive.gears.empty()) gears_ = car.drive.gears;
  if (!(maxRPM_ > idleRPM_)) maxRPM_ = idleRPM_ + 1000;
  // Top gear reaches the limiter just above the top speed: the engine, not a cap, ends the pull.
  rpmPerRimSpeed_ = maxRPM_ / (std::max(tuning_.topSpeed, 0.1f) * kLimiterMargin * gears_.back());
  double logSum = 0;
  for (float g : gears_) logSum += std::log(static_cast<double>(g));
  referenceRatio_ = static_cast<float>(std::exp(logSum / static_cast<double>(gears_.size())));
  boostTank = tuning_.boostSeconds;
}

float CarDrive::Ratio(int gear) const {
  if (gear < 0) return gears_.front();
  return gears_[static_cast<std::size_t>(std::clamp(gear, 1, static_cast<int>(gears_.size())) - 1)];
}

float CarDrive::RpmAt(float wheelSpeed, int gear) const { return std::fabs(wheelSpeed) * Ratio(gear) * rpmPerRimSpeed_; }

float CarDrive::TorqueFactor(float rpm) const {
  const float share = std::clamp((rpm - idleRPM_) / (maxRPM_ - idleRPM_), 0.0f, 1.0f);
  float f = curve_.back().factor;
  if (share <= curve_.front().speed) {
    f = curve_.front().factor;
  } else {
    for (std::size_t i = 1; i < curve_.size(); ++i) {
      const auto& a = curve_[i - 1];
      const auto& b = curve_[i];
      if (share <= b.speed) {
        f = a.factor + (b.factor - a.factor) * (share - a.speed) / std::max(b.speed - a.speed, 1e-6f);
        break;
      }
    }
  }
  // The rev limiter.
  const float limit = std::clamp((maxRPM_ - rpm) / (kLimiterBand * maxRPM_), 0.0f, 1.0f);
  return f * limit;
}

void CarDrive::Shift(float wheelSpeed) {
  if (reversing) {
    currentGear = -1;
    return;
  }
  const int top = static_cast<int>(gears_.size());
  if (currentGear < 1) currentGear = 1;
  while (currentGear < top && RpmAt(wheelSpeed, currentGear) > kUpshift * maxRPM_) ++currentGear;
  while (currentGear > 1 && RpmAt(wheelSpeed, currentGear - 1) < kDownshift * maxRPM_) --currentGear;
}

void CarDrive::Settle() {
  currentGear = 1;
  reversing = false;
  steerInput = 0;
  brakeHeldFromMotion_ = false;
  engineRPM = idleRPM_;
}

CarDrive::Output CarDrive::Step(const DriveControls& in, bool canControl, bool engineRunning, float forwardSpeed,
                                float wheelSpeed, float dt) {
  DriveControls c = canControl ? in : DriveControls{};
  const float throttle = Clamp01(c.throttle), pedal = Clamp01(c.brake), boost = Clamp01(c.boost);
  handbrakeInput = Clamp01(c.handbrake);
  const float v = std::isfinite(forwardSpeed) ? forwardSpeed : 0.0f;
  const float rim = std::isfinite(wheelSpeed) ? wheelSpeed : v;

  // Steering moves at its own speed, and gives up some lock as the speed rises.
  const float target = ClampSigned(c.steer);
  const float maxMove = tuning_.steerSpeed * dt;
  steerInput += std::clamp(target - steerInput, -maxMove, maxMove);

  // A brake held down through the stop holds the car; only a fresh press asks for reverse.
  if (pedal <= kPedalDown) brakeHeldFromMotion_ = false;
  else if (std::fabs(v) >= kStandstill && !reversing) brakeHeldFromMotion_ = true;
  if (!reversing && pedal > kPedalDown && throttle <= kPedalDown && v < kStandstill && !brakeHeldFromMotion_)
    reversing = true;
  if (reversing && throttle > kPedalDown && v > -kStandstill) reversing = false;
  Shift(rim);
  const float rpm = RpmAt(rim, currentGear);
  engineRPM = engineRunning ? std::clamp(rpm, idleRPM_, maxRPM_) : 0.0f;

  Output out;
  const float speedShare = std::fabs(v) / std::max(tuning_.topSpeed, 0.1f);
  out.steerAngle = steerInput * tuning_.steerAngle * (1.0f - 0.6f * std::min(speedShare, 1.0f));
  if (reversing) {
    throttleInput = pedal;
    brakeInput = 0;
    const float share = std::fabs(std::min(v, 0.0f)) / std::max(tuning_.reverseTopSpeed, 0.1f);
    out.motorTorque = engineRunning ? -tuning_.motorTorque * kReversePull * pedal * (share >= 1 ? 0.0f : 1.0f) : 0.0f;
    // The throttle while rolling backwards brakes first.
    out.brakeTorque = tuning_.brakeTorque * (v < -kStandstill ? throttle : pedal > kPedalDown ? 0.0f : kEngineBraking);
    out.speedCap = tuning_.reverseTopSpeed;
  } else {
    throttleInput = throttle;
    brakeInput = pedal;
    // The pull is the tuning's at the gearbox's middle ratio; lower gears pull harder.
    const float gearing = Ratio(currentGear) / referenceRatio_;
    out.motorTorque = engineRunning ? tuning_.motorTorque * throttle * gearing * TorqueFactor(std::max(rpm, idleRPM_)) : 0.0f;
    out.brakeTorque = tuning_.brakeTorque * std::max(pedal, throttle > kPedalDown ? 0.0f : kEngineBraking);
    out.speedCap = tuning_.topSpeed;
  }
  out.handbrakeTorque = tuning_.brakeTorque * kHandbrakeShare * handbrakeInput;

  const bool boosting = engineRunning && !reversing && boost > kPedalDown && boostTank > 0 &&
                        tuning_.boostAcceleration > 0;
  if (boosting) {
    boostTank = std::max(0.0f, boostTank - dt * boost);
    out.boostAcceleration = tuning_.boostAcceleration * boost;
    out.speedCap = tuning_.boostTopSpeed;
    // Boost strength reads as its input: the push relative to the car's own 1 g of weight.
    boostInput = 1.0f + boost * std::max(tuning_.boostAcceleration / 9.81f, 0.01f);
  } else {
    boostTank = std::min(tuning_.boostSeconds, boostTank + dt * kBoostRefill);
    boostInput = 1.0f;
  }
  return out;
}

}  // namespace vg
