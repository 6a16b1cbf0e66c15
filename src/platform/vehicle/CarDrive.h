// The car's drive logic without the physics: pedals, steering, a drivetrain on the driven
// wheels' speed (engine speed through the gear ratios, torque over engine speed, a rev
// limiter, automatic shifts), reverse and the boost tank. The car controller feeds it the
// controls, the car's forward speed and the driven wheels' rim speed each physics step and
// hands its output to the wheels and the body.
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
    float brakeTorque = 0;      // per wheel on average; the controller splits it by axle
    float handbrakeTorque = 0;  // rear wheels, on top of brakeTorque
    float steerAngle = 0;       // degrees, + right
    float boostAcceleration = 0;
    float speedCap = 0;         // m/s along the car's heading (both directions)
  };

  // One physics step. `wheelSpeed` is the driven wheels' mean rim speed (spin × radius, m/s,
  // positive forwards): the engine turns with them. With `canControl` false every control
  // counts as released. With the engine off there is no pull and no boost.
  Output Step(const DriveControls& controls, bool canControl, bool engineRunning, float forwardSpeed,
              float wheelSpeed, float dt);

  // Puts the drive back to rest: first gear, wheel straight, engine at idle (a respawn).
  void Settle();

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
  // Engine speed at a rim speed in a gear (1 = first, -1 = reverse), before idle and limits.
  float RpmAt(float wheelSpeed, int gear) const;

 private:
  float TorqueFactor(float rpm) const;
  float Ratio(int gear) const;
  void Shift(float wheelSpeed);

  CarTuning tuning_;
  std::vector<VehicleTemplate::TorqueKey> curve_;
  std::vector<float> gears_{1.0f};
  float idleRPM_ = 900, maxRPM_ = 6500;
  float rpmPerRimSpeed_ = 1;  // engine rpm per m/s of rim speed per unit of gear ratio
  float referenceRatio_ = 1;  // the ratio at which the pull is the tuning's engine acceleration
  bool brakeHeldFromMotion_ = false;  // the pedal has stayed down since the car was moving
};

}  // namespace vg
