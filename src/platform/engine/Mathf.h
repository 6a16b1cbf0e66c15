// Scalar helpers in the engine's conventions: interpolations clamp their fraction, angles
// are in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace vg {

struct Mathf {
  static constexpr float Epsilon = std::numeric_limits<float>::epsilon();
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static constexpr float Clamp(float v, float min, float max) { return v < min ? min : v > max ? max : v; }
  static constexpr int Clamp(int v, int min, int max) { return v < min ? min : v > max ? max : v; }
  static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
  static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where v lies between a and b, in [0, 1]; 0 when a == b.
  static constexpr float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
  // Moves current toward target by at most maxDelta, never past it.
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
  }
  // t wrapped into [0, length).
  static float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
  // Shortest signed difference from current to target, degrees in [-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  // Equal within a few units of float precision at their magnitude.
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
  }
  // Critically damped approach toward target that reaches it in about smoothTime seconds;
  // velocity carries between calls. deltaTime is the caller's step (the engine's deltaTime).
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                          float maxSpeed = Infinity);
};

}  // namespace vg
