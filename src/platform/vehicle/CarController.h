// The car controller on the root of a car: each physics step it takes `controls` (written
// by the on-screen controls for the player's car, or by a driver), runs the drive logic and
// drives the wheels and the body. The game reads its inputs and readings below.
#pragma once

#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarDrive.h"
#include "platform/vehicle/CarTuning.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/VehicleTemplate.h"

namespace vg {

class Rigidbody;
class TruckTrailer;
class WheelCollider;

class CarController : public Component {
 public:
  // The car as spawned; Configure sets both and tunes the drive and the tyres.
  VehicleTemplate carTemplate;
  CarStats stats;
  void Configure(const VehicleTemplate& car, const CarStats& carStats);
  const CarTuning& tuning() const { return drive_.tuning(); }

  Ref<Rigidbody> rigid;
  std::array<Ref<WheelCollider>, 4> wheels;  // front left, front right, rear left, rear right

  bool canControl = true;     // false: every control counts as released
  bool engineRunning = true;
  DriveControls controls;     // this step's controls

  // Readings, updated every physics step.
  float throttleInput = 0;
  float brakeInput = 0;       // 0 when not braking, above 0 while braking
  float steerInput = 0;
  float boostInput = 1;       // exactly 1 without boost, above 1 while boosting
  float handbrakeInput = 0;
  float speed = 0;            // km/h, the body's speed in any direction
  float forwardSpeed = 0;     // m/s along the heading, negative backwards
  int currentGear = 1;        // -1 in reverse
  float engineRPM = 0;
  float boostTank = 0;        // seconds of boost left
  int groundedWheels = 0;
  CarDrive::Output lastOutput;

  // Puts the car at a pose at rest, its wheels stopped and a trailer realigned on its hitch:
  // what a respawn needs.
  void PlaceAtRest(Vector3 position, Quaternion rotation);

  void FixedUpdate() override;

 private:
  void Mirror();
  void ApplyTyres();
  void AntiRoll(Rigidbody& body, int left, int right);
  void LevelInTheAir(Rigidbody& body);

  CarDrive drive_;
  Ref<TruckTrailer> trailer_;
};

}  // namespace vg
