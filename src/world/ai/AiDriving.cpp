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
  // A turn back lasts until the path lies well ahead: across the deck, at the side's lock, the
  // car would meet the rail before it came round.
  const float ahead = state.turnBackSide != 0 ? kTurnBackDone * desired.magnitude() : 0.0f;
  if (desired.z >= ahead) {
    state.turnBackSide = 0;
    return desired.x;
  }
  // Straight behind, the sideways part flips sign from step to step: the side is chosen once,
  // towards the path when it lies clearly to one side, else the side with more room ahead, and
  // kept until the path lies clearly on the other side.
  const bool clear = std::abs(desired.x) > kTurnBackSwitch;
  const float towards = desired.x < 0 ? -1.0f : 1.0f;
  if (state.turnBackSide == 0)
    state.turnBackSide = clear ? towards : state.roomierSide;
  else if (clear && towards != state.turnBackSide)
    state.turnBackSide = towards;
  return state.turnBackSide;
}

DriveControls AiDriving::Controls(const AiSenses& s, AiDrivingState& state) {
  DriveControls c;
  const Vector3 d = s.desired;
  const float path = PathSteer(d, state);
  if (state.reversing)  // at full lock against both the path's and the rays' pull, so that
    c.steer = state.newInputSteer + path >= 0 ? -1.0f : 1.0f;  // it comes out pointing past what stopped it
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
  if (!state.reversing && s.forwardVelocity < -kRollingBack) {
    // Still rolling back after backing up (or down a slope): stop first; pulling away at part
    // throttle takes seconds, and the steering swings the nose the wrong way meanwhile.
    c.brake = 1;
    c.throttle = 0;
  }
  if (state.reversing) {
    // Backing up is wanted most with an obstacle close ahead, which is when the rays'
    // correction takes the throttle down to nothing: the car would stand and count itself
    // stuck again. Still rolling forwards, it stops first: full reverse torque on a wheel at
    // full lock spins the car round instead.
    const bool rollingOn = s.forwardVelocity > kRollingBack;
    c.brake = rollingOn ? 1.0f : 0.0f;
    c.throttle = rollingOn ? 0.0f : std::max(c.throttle, kReverseThrottle);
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
  // The wide rays' free length on each side (their whole length when they hit nothing).
  const auto free = [&s](std::size_t ray) { return s.rayHits[ray] < 0 ? s.rayLengths[ray] : s.rayHits[ray]; };
  state.roomierSide = free(1) > free(0) ? -1.0f : 1.0f;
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
  if (s.speed <= 15 && s.forwardVelocity < 1) state.resetTime += s.step;
  // Turning back with the rail just ahead, it backs off at once, as a driver makes a three-point
  // turn, instead of pressing against the rail until it counts as stuck.
  const auto close = [&s](std::size_t ray) { return s.rayHits[ray] >= 0 && s.rayHits[ray] <= kTurnBackRoom; };
  if (state.turnBackSide != 0 && !state.reversing && (close(2) || close(3))) {
    state.resetTime = std::max(state.resetTime, 4.0f);
    state.turningBack = true;
  }
  if (state.resetTime >= 4) state.reversing = true;
  // Backing up in a three-point turn ends once the path lies ahead again.
  const bool turned = state.turningBack && state.turnBackSide == 0;
  if (state.resetTime >= 6 || s.speed >= 25 || turned) {
    state.turningBack = false;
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
