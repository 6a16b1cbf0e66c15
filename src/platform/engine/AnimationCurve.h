// A curve through keys with tangents, evaluated as cubic Hermite segments; before the
// first key and after the last it holds their values.
#pragma once

#include <vector>

namespace vg {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving it; an infinite tangent holds the value until the next key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line, and an ease-in-out (flat tangents) between two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // 0 for a curve without keys.
  float Evaluate(float time) const;
  // Inserts in time order; returns the key's index.
  int AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<Keyframe> keys_;  // sorted by time
};

}  // namespace vg
