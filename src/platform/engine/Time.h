// The engine's clocks. Game time is scaled by timeScale; real time is not.
#pragma once

#include <cstdint>

namespace vg {

// Inside a fixed step (FixedUpdate and the modules' step hooks) `time` is that step's own
// game time and `deltaTime` the step length; after the steps they are the frame's again.
struct Time {
  double time = 0;                 // game time since start, seconds (scaled)
  double realtimeSinceStartup = 0; // real time since start, seconds
  double fixedTime = 0;            // game time of the last physics step
  float deltaTime = 0;             // game duration of this frame (or of the step, inside a step)
  float unscaledDeltaTime = 0;     // real duration of this frame
  float fixedDeltaTime = 0.02f;    // game duration of one physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // caps one frame's game time: bounds physics catch-up
  float timeScale = 1.0f;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedStep = false;
  // Where the frame's time lies between the last fixed step and the next, in [0, 1]:
  // renderers blend the last two step poses with it.
  float interpolationFactor = 0;
};

}  // namespace vg
