// The car's drive logic without the physics: pedals, steering, automatic gears, reverse,
// boost tank and engine speed. The car controller feeds it the controls and the car's
// forward speed each physics step and hands its output to the wheels and the body.
#pragma once

#include <vector>

#include "platform/vehicle/CarTuning.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

class CarDrive {
 public:
  CarDrive() = default;
  CarDrive(const VehicleTemplate& car, const CarTuning& tuning);

  struct Output {
    float motorTorque = 0;      // per driven wheel; negative drives backwards
    float brakeTorque = 0;      // every wheel
    float handbrakeTorque = 0;  // rear wheels, on top of brakeTorque
    float steerAngle = 0;       // degrees, + right
    float boostAcceleration = 0;
    float speedCap = 0;         // m/s along the car's heading (both directions)
  };

  // One physics step. With `canControl` false every control counts as released. With the
  // engine off there is no pull and no boost.
  Output Step(const DriveControls& controls, bool canControl, bool engineRunning, float forwardSpeed, float dt);

  // What the car is doing, as the game reads it.
  float throttleInput = 0;
  float brakeInput = 0;      // 0 when not braking
  float steerInput = 0;      // -1..1 after the steering's own speed
  float boostInput = 1;      // exactly 1 without boost; above 1 while boosting
  float handbrakeInput = 0;
  int currentGear = 1;       // 1 = first; -1 = reverse
  float engineRPM = 0;
  float boostTank = 0;       // seconds of boost left
  bool reversing = false;

  const CarTuning& tuning() const { return tuning_; }

 private:
  float TorqueFactor(float speedShare) const;
  void UpdateGear(float speed);

  CarTuning tuning_;
  std::vector<VehicleTemplate::TorqueKey> curve_;
  std::vector<float> gearTops_;  // m/s each forward gear reaches
  float idleRPM_ = 900, maxRPM_ = 6500;
};

}  // namespace vg
