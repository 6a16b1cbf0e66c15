// Per-step driving controls for any car, the player's or an AI's.
#pragma once

namespace vg {

struct DriveControls {
  float throttle = 0, brake = 0, steer = 0, boost = 0, handbrake = 0;
};

}  // namespace vg
