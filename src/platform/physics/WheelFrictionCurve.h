// Tyre friction as a function of slip: rises to the extremum, falls to the asymptote, flat
// beyond. The value is a friction coefficient; the tyre force is value × stiffness × load.
#pragma once

namespace vg {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1.0f;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1.0f;

  static constexpr WheelFrictionCurve Forward() { return {0.4f, 1.0f, 0.8f, 0.5f, 1.0f}; }
  static constexpr WheelFrictionCurve Sideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }

  // Coefficient at |slip|, stiffness included.
  float Evaluate(float slip) const;
  bool operator==(const WheelFrictionCurve&) const = default;
};

}  // namespace vg
