// An AI opponent: a car on four wheel colliders with its own engine (torque curve per gear,
// gears, RPM, brakes, anti-roll bars, sounds) and a driver on top (AiDriving) that follows
// its navigation agent, corrects with six obstacle rays, brakes in brake zones and when
// through the race, backs up when stuck and rights itself when it lies on its side. The
// race rules read its RaceEntrant; the level enables it when its start comes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/DriveControls.h"
#include "world/ai/AiDriving.h"

namespace vg {

class RaceEntrant;
class VelkWaypointsContainer;

class VelkSmartAICar : public Component {
 public:
  enum class WheelType : std::int32_t { FWD = 0, RWD = 1, AWD = 2 };

  Ref<Rigidbody> rigid;
  Ref<GameObject> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  Ref<WheelCollider> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<Ref<WheelCollider>> allWheelColliders;
  float antiRoll = 10000;
  Ref<VelkWaypointsContainer> waypointsContainer;
  std::int32_t currentWaypoint = 0;
  std::uint32_t obstacleLayers = 1;  // Default
  std::int32_t wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;
  float newInputSteer = 0;
  bool raycasting = false;
  float resetTime = 0;
  Ref<GameObject> COM;
  bool reversing = false;
  float steerInput = 0, motorInput = 0, brakeInput = 0;
  float maximumSpeedInBrakeZone = 0;
  std::int32_t lap = 0, totalWaypointPassed = 0;
  std::int32_t nextWaypointPassRadius = 20;
  bool ignoreWaypointNow = false;
  Ref<NavMeshAgent> navigator;
  Ref<GameObject> navigatorObject;
  WheelType _wheelTypeChoise = WheelType::FWD;
  std::vector<AnimationCurve> engineTorqueCurve;  // one per gear, factor over speed
  float engineTorque = 750;
  float brakeTorque = 1000;
  float minimumEngineRPM = 1000, maximumEngineRPM = 6000;
  float maximumSpeed = 180;
  float speed = 0;
  float engineRPM = 0;
  float steerAngle = 20;
  float highSpeedSteerAngle = 10;
  float highSpeedSteerAngleAtSpeed = 80;
  float defsteerAngle = 0;
  std::int32_t currentGear = 0, totalGears = 6;
  bool changingGear = false;
  std::vector<float> gearSpeed;
  float acceleration = 0, lastVelocity = 0;
  Ref<AudioSource> engineAudio, skidAudio, crashAudio;
  std::string engineClip, skidClip;
  std::vector<std::string> crashClips;
  Ref<GameObject> chassis;
  // The navigation target: the player's car, wired when it spawns. The agent heads for it
  // while it is within the next stretch of track, else for the waypoint after the next.
  Ref<GameObject> playerMain;
  Ref<RaceEntrant> race;  // currentLap, inBrakeZone, startTime, endTime

  // The controls of the last step, as the driver decided them.
  const DriveControls& controls() const { return controls_; }

  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void EngineStep(float step);
  void NavigationStep(AiSenses& senses);
  void ObstacleRays(AiSenses& senses);
  void Stuck(const AiSenses& senses);
  void AntiRoll(WheelCollider* left, WheelCollider* right);
  void ApplyControls();
  float GearSpeed(int gear) const;
  bool HeadForPlayer(const std::vector<Ref<GameObject>>& points) const;

  AiDrivingState driver_;
  DriveControls controls_;
  int brakeZoneVolumes_ = 0;  // brake-zone volumes the car is inside
  int pendingGear_ = 0;       // the gear a change in progress goes to
  double gearChangeDue_ = 0;  // game time it is done
};

}  // namespace vg
