// Scheme mapping. Pedals and buttons take the largest of their sources; steering is where
// the schemes differ.
#include "platform/vehicle/DriveInput.h"

#include <algorithm>
#include <cmath>

namespace vg {
namespace {
float Unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float Signed(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
float Max3(float a, float b, float c) { return std::max({Unit(a), Unit(b), Unit(c)}); }
float Toward(float from, float to, float step) { return from + std::clamp(to - from, -step, step); }
}  // namespace

DriveControls DriveInput::Map(VehicleSettings::MobileController scheme, const DriveInputSample& in, float dt) {
  DriveControls out;
  out.throttle = Max3(in.axes.throttle, in.keys.throttle, in.touch.throttle);
  out.brake = Max3(in.axes.brake, in.keys.brake, in.touch.brake);
  out.boost = Max3(in.axes.boost, in.keys.boost, in.touch.boost);
  out.handbrake = Max3(in.axes.handbrake, in.keys.handbrake, in.touch.handbrake);
  dt = std::isfinite(dt) && dt > 0 ? dt : 0.0f;
  const float axis = Signed(in.axes.steer), key = Signed(in.keys.steer);

  switch (scheme) {
    case VehicleSettings::MobileController::Gyro: {
      // The device's tilt is an axis; keys tip an emulated device at a steady rate.
      tilt_ = key != 0 ? Toward(tilt_, key, kTiltKeySpeed * dt) : Toward(tilt_, 0, kTiltKeySpeed * dt);
      const float tilt = axis != 0 ? axis : tilt_;
      out.steer = std::fabs(tilt) < kTiltDeadZone ? 0.0f : Signed(tilt);
      break;
    }
    case VehicleSettings::MobileController::SteeringWheel: {
      // The wheel stays where the finger holds it and springs back when let go; keys and
      // axes turn it as a hand would.
      if (in.wheelHeld && std::isfinite(in.wheelTouchAngle))
        wheelAngle_ = std::clamp(in.wheelTouchAngle, -kWheelLock, kWheelLock);
      else if (axis != 0)
        wheelAngle_ = axis * kWheelLock;
      else if (key != 0)
        wheelAngle_ = Toward(wheelAngle_, key * kWheelLock, kWheelKeySpeed * dt);
      else
        wheelAngle_ = Toward(wheelAngle_, 0, kWheelReturn * dt);
      out.steer = wheelAngle_ / kWheelLock;
      break;
    }
    case VehicleSettings::MobileController::TouchScreen:
    case VehicleSettings::MobileController::Joystick: {
      const float arrows = Signed(in.touch.steer);
      out.steer = axis != 0 ? axis : arrows != 0 ? arrows : key;
      break;
    }
  }
  return out;
}

}  // namespace vg
