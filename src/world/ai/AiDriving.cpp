// The driver's rules. Lerp clamps its fraction to 0..1, as the engine's does.
#include "world/ai/AiDriving.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"

namespace vg {

DriveControls AiDriving::Step(const AiSenses& senses, AiDrivingState& state) {
  const DriveControls controls = Controls(senses, state);
  SenseObstacles(senses, state);
  HandleStuck(senses, state);
  return controls;
}

DriveControls AiDriving::Controls(const AiSenses& s, const AiDrivingState& state) {
  DriveControls c;
  const Vector3 d = s.desired;
  if (state.reversing)
    c.steer = std::clamp(state.newInputSteer - d.x, -1.0f, 1.0f);
  else if (state.ignoreWaypointNow)
    c.steer = std::clamp(state.newInputSteer, -1.0f, 1.0f);
  else
    c.steer = std::clamp(d.x + state.newInputSteer, -1.0f, 1.0f);

  // A finished car, or a zone that asks for a standstill, brakes fully: no speed to divide by.
  if (s.finished || (s.inBrakeZone && s.maximumSpeedInBrakeZone <= 0)) {
    c.brake = 1;
    c.throttle = 0;
    return c;
  }
  if (s.inBrakeZone) {
    const float over = (s.speed - s.maximumSpeedInBrakeZone) / s.maximumSpeedInBrakeZone;
    c.brake = s.speed < 5 ? 0 : Mathf::Lerp(0, 1, over);
    const float floor = s.speed < 5 ? 0.5f : 0.0f;
    c.throttle = std::clamp(std::abs(d.z), floor, Mathf::Lerp(1, 0, over));
  } else {
    c.brake = s.speed < 25 ? 0 : Mathf::Lerp(0, 1, std::abs(c.steer));
    c.throttle = std::clamp(std::abs(d.z) - std::abs(d.x), 0.5f, 1.0f) - std::abs(state.newInputSteer) * 0.5f;
  }
  return c;
}

void AiDriving::SenseObstacles(const AiSenses& s, AiDrivingState& state) {
  float steer = 0;
  bool any = false;
  for (std::size_t i = 0; i < kAiRays.size(); ++i) {
    if (s.rayHits[i] < 0) continue;
    any = true;
    const float length = s.rayLengths[i];
    steer += Mathf::Lerp(kAiRays[i].steer, 0, length > 0 ? s.rayHits[i] / length : 1);
  }
  state.raycasting = any;
  state.newInputSteer = any ? steer : 0;
  state.ignoreWaypointNow = any && std::abs(steer) > 0.5f;
}

void AiDriving::HandleStuck(const AiSenses& s, AiDrivingState& state) {
  if (s.speed <= 15 && s.forwardVelocity < 1) state.resetTime += s.step;
  if (state.resetTime >= 4) state.reversing = true;
  if (state.resetTime >= 6 || s.speed >= 25) {
    state.reversing = false;
    state.resetTime = 0;
  }
}

int AiDriving::NextGear(int gear, int totalGears, const float* gearSpeed, float speed, float frontLeftRpm) {
  if (gear < totalGears - 1 && speed >= gearSpeed[gear] * 1.1f && frontLeftRpm >= 0) return gear + 1;
  if (gear > 0 && speed < gearSpeed[gear - 1] * 0.9f) return gear - 1;
  return gear;
}

}  // namespace vg
