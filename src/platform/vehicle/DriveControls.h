// One step's driving controls. The player's car reads them from input, AI cars from their
// driver; the vehicle reads nothing else.
#pragma once

#include <algorithm>

namespace vg {

struct DriveControls {
  float throttle = 0, brake = 0, steer = 0, boost = 0, handbrake = 0;

  // throttle, brake, boost and handbrake in [0, 1]; steer in [-1, 1].
  DriveControls Clamped() const {
    return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f),
            std::clamp(boost, 0.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f)};
  }
  bool operator==(const DriveControls&) const = default;
};

}  // namespace vg
