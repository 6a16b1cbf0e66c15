// Hermite evaluation between the keys either side of a time.
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace vg {
namespace {
// Keys are kept sorted by time, so that Evaluate can find the segment around a time by binary
// search. The constructor sorts, the factory functions go through it, and AddKey inserts at the
// sorted place.
bool Earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // The stable sort leaves keys of equal time in the order given.
  std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Two points at the same time have no slope; 0 avoids the division by zero.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, 0, slope}, {t1, v1, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({{t0, value, 0, 0}, {t1, value, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe key) {
  // A key whose time is already taken goes after the ones there.
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, Earlier);
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  const float span = b.time - a.time;
  if (span <= 0 || std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time, so they are scaled by the span. With flat keys (0, 0)
  // and (2, 10), time 0.5 gives s = 0.25 and a weight of 0.15625 for b, hence 1.5625.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * span + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * b.inTangent * span;
}

}  // namespace vg
