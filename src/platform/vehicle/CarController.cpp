// Car controller: drive logic in, wheel and body commands out.
#include "platform/vehicle/CarController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

void CarController::Configure(const VehicleTemplate& car, const CarStats& carStats) {
  carTemplate = car;
  stats = carStats;
  drive_ = CarDrive(car, TuneCar(car, carStats));
  Mirror();
}

void CarController::Mirror() {
  throttleInput = drive_.throttleInput;
  brakeInput = drive_.brakeInput;
  steerInput = drive_.steerInput;
  boostInput = drive_.boostInput;
  handbrakeInput = drive_.handbrakeInput;
  currentGear = drive_.currentGear;
  engineRPM = drive_.engineRPM;
  boostTank = drive_.boostTank;
}

void CarController::FixedUpdate() {
  const float dt = engine().time().deltaTime;
  const GameObject& o = gameObject();
  const Vector3 p = o.position();
  const Vector3 velocity = hasLastPosition_ && dt > 0 ? (p - lastPosition_) / dt : Vector3::zero();
  lastPosition_ = p;
  hasLastPosition_ = true;
  forwardSpeed = Vector3::Dot(velocity, o.forward());
  speed = velocity.magnitude() * 3.6f;
  lastOutput = drive_.Step(controls, canControl, engineRunning, forwardSpeed, dt);
  Mirror();
}

}  // namespace vg
