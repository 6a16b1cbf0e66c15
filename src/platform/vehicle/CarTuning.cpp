// The stat mapping: Speed is the top speed, Acceleration the engine's pull, Control the grip
// and the steering, N2O the boost's push and tank.
#include "platform/vehicle/CarTuning.h"

#include <algorithm>
#include <cmath>

namespace vg {
namespace {
constexpr float kGravity = 9.81f;

float Sane(float v) { return std::isfinite(v) && v > 0 ? std::min(v, tuning::kMaxStat) : 0.0f; }
}  // namespace

CarTuning TuneCar(const VehicleTemplate& car, const CarStats& stats) {
  CarTuning t;
  const float speedKmh = std::clamp(Sane(stats.Speed), tuning::kMinSpeedKmh,
                                    std::max(tuning::kMinSpeedKmh, car.drive.maxSpeedKmh));
  t.topSpeed = speedKmh / 3.6f;
  t.reverseTopSpeed = std::min(t.topSpeed, tuning::kReverseKmh / 3.6f);

  // The pull. The driven wheels' grip must carry it, or upgrades would only spin them:
  // forward grip grows with the pull once it passes what a plain tyre holds (80 % of the
  // driven wheels' share of the weight). A trailer is pulled too.
  int driven = 0;
  for (const auto& w : car.wheels) driven += w.drive ? 1 : 0;
  driven = std::max(driven, 1);
  const float drivenShare = static_cast<float>(driven) / 4.0f;
  const float mass = car.body.mass + (car.trailer ? car.trailer->mass : 0.0f);
  t.engineAcceleration = tuning::kAccelerationPerPoint * Sane(stats.Acceleration);
  const float wheelRadius = car.wheels[2].radius;
  t.motorTorque = mass * t.engineAcceleration * wheelRadius / static_cast<float>(driven);
  t.forwardStiffness = std::max(1.0f, t.engineAcceleration / (0.8f * kGravity * drivenShare));

  // Control: a share that grows with the stat and never reaches 1, so every step counts.
  const float control = Sane(stats.Control);
  const float share = control / (control + tuning::kControlHalf);
  t.steerAngle = car.drive.steerLockMin + (car.drive.steerLockMax - car.drive.steerLockMin) * share;
  t.sidewaysStiffness = 1.0f + 0.6f * share;
  t.steerSpeed = 1.5f + 4.0f * share;
  // Brakes: split by the static load on each axle, so that neither axle locks first, and
  // strong enough to take every tyre to its grip (the wheels' own limit keeps them turning).
  const float front = car.wheels[0].position.z, rear = car.wheels[2].position.z;
  t.frontBrakeShare = front > rear ? std::clamp((car.body.centerOfMass.z - rear) / (front - rear), 0.2f, 0.8f) : 0.5f;
  float radius = 0;
  for (const auto& w : car.wheels) radius = std::max(radius, w.radius);
  const float toGrip = car.body.mass * kGravity * t.forwardStiffness * radius / 4.0f;
  t.brakeTorque = std::max(car.drive.brakeTorque, tuning::kBrakeReserve * toGrip);

  const float n2o = Sane(stats.N2O) / 100.0f;
  t.boostAcceleration = car.boost.acceleration * n2o;
  t.boostSeconds = car.boost.seconds * n2o;
  const float boostCeiling = std::max(tuning::kMinSpeedKmh, car.drive.maxSpeedKmh) / 3.6f * (1.0f + car.boost.topSpeedGain);
  t.boostTopSpeed = std::min(t.topSpeed * (1.0f + car.boost.topSpeedGain * n2o), std::max(t.topSpeed, boostCeiling));
  return t;
}

}  // namespace vg
