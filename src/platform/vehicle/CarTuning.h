// How the profile's four car stats become driving behaviour. The mapping is documented in
// the README; the numbers below are its single source.
#pragma once

#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

// The stats of one profile car (the garage's bars).
struct CarStats {
  float Speed = 120;         // top speed, km/h
  float Acceleration = 20;   // engine pull
  float Control = 50;        // grip and steering response
  float N2O = 40;            // boost strength and tank
};

struct CarTuning {
  float topSpeed = 0;            // m/s, reached at full throttle on the flat
  float engineAcceleration = 0;  // m/s² the engine pulls the car with from rest
  float motorTorque = 0;         // N·m per driven wheel at full pull
  float forwardStiffness = 1;    // tyre grip multipliers
  float sidewaysStiffness = 1;
  float steerAngle = 0;          // degrees at full lock, standing still
  float steerSpeed = 0;          // full-lock swings per second of the steering
  float brakeTorque = 0;         // N·m per wheel at full pedal, on average over the axles
  float frontBrakeShare = 0.5f;  // of the braking on the front axle: its share of the static load
  float boostAcceleration = 0;   // m/s² while boosting
  float boostSeconds = 0;        // a full tank
  float boostTopSpeed = 0;       // m/s, the top speed while boosting
  float reverseTopSpeed = 0;     // m/s
};

namespace tuning {
inline constexpr float kAccelerationPerPoint = 0.15f;  // m/s² per Acceleration point
inline constexpr float kControlHalf = 60.0f;           // Control at which half the steer range is used
inline constexpr float kMinSpeedKmh = 5.0f;            // a broken stat still drives
inline constexpr float kReverseKmh = 25.0f;
inline constexpr float kBrakeReserve = 1.3f;         // brake torque over what the tyres' grip takes
// Far above any upgraded car; authored stats past it are refused and a save's are held at it.
inline constexpr float kMaxStat = 1000.0f;
}  // namespace tuning

// Stats that are not finite or below zero count as zero and stats past kMaxStat as kMaxStat (a
// damaged save must not make a car that cannot be driven, nor one that flies off); Speed is kept
// between kMinSpeedKmh and the chassis' ceiling, and the boost lifts it at most as N2O 100 lifts
// the ceiling.
CarTuning TuneCar(const VehicleTemplate& car, const CarStats& stats);

}  // namespace vg
