// The AI driver's decisions for one physics step, as pure functions of what the car senses:
// steering, throttle and brake from the navigation agent's desired velocity, the brake zone
// and the obstacle rays' correction; the correction itself from the six ray hits; backing
// up when stuck; and the gear to change to. VelkSmartAICar gathers the senses and applies
// the controls to its wheels; tests call these directly.
#pragma once

#include <array>

#include "platform/engine/Vector3.h"
#include "platform/vehicle/DriveControls.h"

namespace vg {

// The six obstacle rays, in the order wide right, wide left, tight right, tight left, side
// right, side left: angle about the car's up axis (degrees, positive right) and the steer
// a hit at distance 0 asks for.
struct AiRay {
  float angle;
  float steer;
};
inline constexpr std::array<AiRay, 6> kAiRays{{{25, -0.5f}, {-25, 0.5f}, {7, -1}, {-7, 1}, {90, -1}, {-90, 1}}};

struct AiSenses {
  Vector3 desired;           // the agent's desired velocity in car space (x right, z forward)
  float speed = 0;           // |velocity| x 3, the car's own speed unit
  float forwardVelocity = 0; // m/s along the car's forward axis
  bool inBrakeZone = false;
  float maximumSpeedInBrakeZone = 0;
  bool finished = false;     // through the race: it only brakes
  float maximumSpeed = 1e9f; // top speed: no throttle at or above it
  // Per ray: the distance of a counting hit, or a negative value for none.
  std::array<float, 6> rayHits{-1, -1, -1, -1, -1, -1};
  std::array<float, 6> rayLengths{20, 20, 20, 20, 3, 3};
  float step = 0.02f;        // seconds
};

// What the driver carries from step to step.
struct AiDrivingState {
  float newInputSteer = 0;
  bool raycasting = false;
  bool ignoreWaypointNow = false;
  bool reversing = false;
  float resetTime = 0;
  float turnBackSide = 0;  // -1 left, 1 right while turning back towards a path behind, else 0
  bool turningBack = false;  // backing up in a three-point turn
  float roomierSide = 1;     // -1 left, 1 right: where the wide rays saw more room last step
};

class AiDriving {
 public:
  // The throttle while backing up, whatever the rays' correction takes off it.
  static constexpr float kReverseThrottle = 1.0f;

  // How hard the path pulls to the side (x of the desired velocity in car space). A path
  // that leads back behind the car pulls at full lock towards its side: its sideways part
  // alone is small there, and a car turned round would drive on the wrong way at full
  // throttle, round the whole loop, instead of turning back.
  static float PathSteer(Vector3 desired, AiDrivingState& state);
  // How far (x of a unit desired velocity) a path behind must lie on the other side to turn
  // a turn back the other way.
  static constexpr float kTurnBackSwitch = 0.5f;
  // A turn back is over once the path lies within 60 degrees ahead (z of a unit desired velocity).
  static constexpr float kTurnBackDone = 0.5f;
  // Rolling backwards faster than this (m/s) while not backing up, the car brakes.
  static constexpr float kRollingBack = 0.5f;
  // Turning back, an obstacle this near ahead of the car's centre (metres, tight rays) makes
  // it back up at once.
  static constexpr float kTurnBackRoom = 4.0f;

  // Navigation, then the rays, then stuck handling, in that order: the controls use the
  // rays' correction from the step before, as the car's own order has it.
  static DriveControls Step(const AiSenses& senses, AiDrivingState& state);

  static DriveControls Controls(const AiSenses& senses, AiDrivingState& state);
  static void SenseObstacles(const AiSenses& senses, AiDrivingState& state);
  static void HandleStuck(const AiSenses& senses, AiDrivingState& state);
  // The gear to change to from `gear` (or `gear` itself). `gearSpeed` has one entry per gear.
  static int NextGear(int gear, int totalGears, const float* gearSpeed, float speed, float frontLeftRpm);
};

}  // namespace vg
