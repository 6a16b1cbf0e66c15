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

float AiDriving::PathSteer(Vector3 desired, AiDrivingState& state) {
  if (desired.z >= 0) {
    state.turnBackSide = 0;
    return desired.x;
  }
  // Straight behind, the sideways part flips sign from step to step: the side is chosen once,
  // towards the path when it lies clearly to one side, else away from what the rays see, and
  // kept until the path lies clearly on the other side.
  const bool clear = std::abs(desired.x) > kTurnBackSwitch;
  const float towards = desired.x < 0 ? -1.0f : 1.0f;
  if (state.turnBackSide == 0)
    state.turnBackSide = clear || state.newInputSteer == 0 ? towards : state.newInputSteer < 0 ? -1.0f : 1.0f;
  else if (clear && towards != state.turnBackSide)
    state.turnBackSide = towards;
  return state.turnBackSide;
}

DriveControls AiDriving::Controls(const AiSenses& s, AiDrivingState& state) {
  DriveControls c;
  const Vector3 d = s.desired;
  const float path = PathSteer(d, state);
  if (state.reversing)
    c.steer = std::clamp(state.newInputSteer - path, -1.0f, 1.0f);
  else if (state.turnBackSide != 0)
    c.steer = path;  // the rays would hold it along a rail, the wrong way; stuck handling backs it off one
  else if (state.ignoreWaypointNow)
    c.steer = std::clamp(state.newInputSteer, -1.0f, 1.0f);
  else
    c.steer = std::clamp(path + state.newInputSteer, -1.0f, 1.0f);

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
  if (s.speed >= s.maximumSpeed) c.throttle = 0;  // the top speed, which the player's rank raises
  // Backing up is wanted most with an obstacle close ahead, which is when the rays' correction
  // takes the throttle down to nothing: the car would stand and count itself stuck again.
  if (state.reversing) c.throttle = std::max(c.throttle, kReverseThrottle);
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
  if (s.finished) {  // standing braked after the line is where it should be
    state.reversing = false;
    state.resetTime = 0;
    return;
  }
  // Turned round, the car counts as stuck too: on a narrow deck a turn back at full lock ends
  // against the rail, and backing off it is how it comes round.
  if ((s.speed <= 15 && s.forwardVelocity < 1) || state.turnBackSide != 0) state.resetTime += s.step;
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
