// The spring behind SmoothDamp.
#include "platform/engine/Mathf.h"

namespace vg {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
  if (deltaTime <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Polynomial fit of exp(-x), accurate over the range a frame produces.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float goal = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float out = target + (change + temp) * decay;
  if ((goal - current > 0) == (out > goal)) {  // overshot: stop at the goal
    out = goal;
    velocity = (out - goal) / deltaTime;
  }
  return out;
}

}  // namespace vg
