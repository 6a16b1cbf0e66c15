// Maps what the player does to the per-step driving controls, by control scheme: on-screen
// pedals and arrows (buttons), a tilt axis, or an on-screen steering wheel. The keyboard, a
// gamepad and the host's held axes stand in for a phone's touches and tilt on a desktop.
#pragma once

#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vg {

// One frame of raw input, each source in the controls' own ranges.
struct DriveInputSample {
  DriveControls axes;    // named axes (host, gamepad); axes.steer is also the tilt stand-in
  DriveControls keys;    // keyboard: 0 or 1 each, steer -1, 0 or 1
  DriveControls touch;   // on-screen pedals and buttons held; steer from the arrows
  bool wheelHeld = false;
  float wheelTouchAngle = 0;  // where the finger holds the on-screen wheel, degrees (+ right)
};

class DriveInput {
 public:
  static constexpr float kWheelLock = 270.0f;       // the on-screen wheel turns this far each way
  static constexpr float kWheelReturn = 720.0f;     // degrees per second back to centre when let go
  static constexpr float kWheelKeySpeed = 540.0f;   // degrees per second under a key
  static constexpr float kTiltKeySpeed = 2.0f;      // tilt per second under a key
  static constexpr float kTiltDeadZone = 0.05f;

  DriveControls Map(VehicleSettings::MobileController scheme, const DriveInputSample& in, float dt);

  float wheelAngle() const { return wheelAngle_; }
  float tilt() const { return tilt_; }
  void Release() { *this = DriveInput{}; }

 private:
  float wheelAngle_ = 0;  // the on-screen wheel's angle
  float tilt_ = 0;        // the emulated tilt under keys
};

}  // namespace vg
