// Drive logic: a brake pedal held at a standstill engages reverse, the throttle takes it out
// again; gears follow the speed; the boost tank empties while boosting and refills slowly.
#include "platform/vehicle/CarDrive.h"

#include <algorithm>
#include <cmath>

namespace vg {
namespace {
constexpr float kStandstill = 0.5f;     // m/s below which the brake pedal means reverse
constexpr float kPedalDown = 0.1f;
constexpr float kBoostRefill = 0.25f;   // tank seconds regained per second without boost
constexpr float kHandbrakeShare = 1.5f; // of the brake torque, on the rear wheels
constexpr float kReversePull = 0.6f;    // of the forward pull
constexpr float kEngineBraking = 0.03f; // of the brake torque, off the throttle: a coasting car slows and a parked one stays

float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampSigned(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
}  // namespace

CarDrive::CarDrive(const VehicleTemplate& car, const CarTuning& tuning)
    : tuning_(tuning), curve_(car.drive.torqueCurve), idleRPM_(car.drive.idleRPM), maxRPM_(car.drive.maxRPM) {
  if (curve_.empty()) curve_ = {{0, 1}};
  const std::vector<float>& gears = car.drive.gears.empty() ? std::vector<float>{1.0f} : car.drive.gears;
  for (float ratio : gears) gearTops_.push_back(tuning_.topSpeed * gears.back() / ratio);
  boostTank = tuning_.boostSeconds;
}

float CarDrive::TorqueFactor(float share) const {
  if (share >= 1.0f) return 0.0f;
  if (share <= curve_.front().speed) return curve_.front().factor;
  for (std::size_t i = 1; i < curve_.size(); ++i) {
    const auto& a = curve_[i - 1];
    const auto& b = curve_[i];
    if (share <= b.speed) return a.factor + (b.factor - a.factor) * (share - a.speed) / std::max(b.speed - a.speed, 1e-6f);
  }
  return curve_.back().factor;
}

void CarDrive::UpdateGear(float speed) {
  if (reversing) {
    currentGear = -1;
  } else {
    const int top = static_cast<int>(gearTops_.size());
    if (currentGear < 1) currentGear = 1;
    while (currentGear < top && speed > 0.92f * gearTops_[static_cast<std::size_t>(currentGear - 1)]) ++currentGear;
    while (currentGear > 1 && speed < 0.6f * gearTops_[static_cast<std::size_t>(currentGear - 2)]) --currentGear;
  }
  const float gearTop = currentGear < 0 ? gearTops_.front() : gearTops_[static_cast<std::size_t>(currentGear - 1)];
  engineRPM = idleRPM_ + (maxRPM_ - idleRPM_) * std::min(1.0f, std::fabs(speed) / std::max(gearTop, 0.1f));
}

CarDrive::Output CarDrive::Step(const DriveControls& in, bool canControl, bool engineRunning, float forwardSpeed,
                                float dt) {
  DriveControls c = canControl ? in : DriveControls{};
  const float throttle = Clamp01(c.throttle), pedal = Clamp01(c.brake), boost = Clamp01(c.boost);
  handbrakeInput = Clamp01(c.handbrake);
  const float v = std::isfinite(forwardSpeed) ? forwardSpeed : 0.0f;

  // Steering moves at its own speed, and gives up some lock as the speed rises.
  const float target = ClampSigned(c.steer);
  const float maxMove = tuning_.steerSpeed * dt;
  steerInput += std::clamp(target - steerInput, -maxMove, maxMove);

  if (!reversing && pedal > kPedalDown && throttle <= kPedalDown && v < kStandstill) reversing = true;
  if (reversing && throttle > kPedalDown && v > -kStandstill) reversing = false;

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
    const float speedShareForward = std::max(v, 0.0f) / std::max(tuning_.topSpeed, 0.1f);
    out.motorTorque = engineRunning ? tuning_.motorTorque * throttle * TorqueFactor(speedShareForward) : 0.0f;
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
  UpdateGear(v);
  if (!engineRunning) engineRPM = 0;
  return out;
}

}  // namespace vg
