// The AI car's physics step (engine, navigation, obstacle rays, stuck handling, anti-roll
// bars, in that order), its per-frame work (gears, wheel models, navigator, skid sound),
// brake zones and crash sounds.
#include "world/ai/VelkSmartAICar.h"

#include <algorithm>
#include <cmath>

#include "level/race/RaceEntrant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Mathf.h"
#include "platform/physics/Physics.h"
#include "profile/PlayerDataController.h"
#include "world/ai/VelkBrakeZone.h"
#include "world/ai/VelkWaypointsContainer.h"

namespace vg {
namespace {

// clamp(v, lo, hi): lo when v < lo, else hi when v > hi, else v (also when lo > hi).
float Clamp(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Waypoints ahead of the current one that still count as "the next stretch of track".
constexpr int kChaseWindow = 3;

// Each obstacle ray's turn about the up axis: AngleAxis's own sine (y) and cosine (w) of the
// half angle, taken once, so that a step turns the car's up into each ray's rotation exactly
// as AngleAxis would.
const std::array<Quaternion, kAiRays.size()> kRayTurns = [] {
  std::array<Quaternion, kAiRays.size()> turns;
  for (std::size_t i = 0; i < kAiRays.size(); ++i) turns[i] = Quaternion::AngleAxis(kAiRays[i].angle, Vector3::up());
  return turns;
}();

AudioSource& MakeSound(Engine& e, GameObject& parent, const char* name, const std::string& clip, float volume) {
  AudioSource& a = e.CreateObject(name, &parent).AddComponent<AudioSource>();
  a.clip = clip;
  a.volume = volume;
  a.loop = true;
  a.Play();
  return a;
}

}  // namespace

void VelkSmartAICar::Start() {
  Engine& e = engine();
  if (race) race->currentLap = 1;
  if (!rigid) rigid = gameObject().GetComponent<Rigidbody>();
  allWheelColliders.clear();
  for (WheelCollider* w : gameObject().GetComponentsInChildren<WheelCollider>(true)) allWheelColliders.push_back(w);
  if (!waypointsContainer) waypointsContainer = e.FindObjectOfType<VelkWaypointsContainer>();

  engineAudio = MakeSound(e, gameObject(), "engineSound", engineClip, 1);
  skidAudio = MakeSound(e, gameObject(), "skidSound", skidClip, 0);
  AudioSource& crash = e.CreateObject("crashSound", &gameObject()).AddComponent<AudioSource>();
  crashAudio = crash;

  GameObject& nav = e.CreateObject("Navigator", &gameObject());
  nav.SetLocalPosition(Vector3::zero());
  NavMeshAgent& agent = nav.AddComponent<NavMeshAgent>();
  agent.radius = 1;
  agent.speed = 1;
  agent.height = 1;
  agent.avoidancePriority = 99;
  navigatorObject = nav;
  navigator = agent;

  if (rigid) {
    if (COM) rigid->SetCenterOfMass(Vector3::Scale(COM->localPosition(), gameObject().localScale()));
    rigid->maxAngularVelocity = 3;
  }
  defsteerAngle = steerAngle;
  if (PlayerDataController::Instance) {
    const float rank = static_cast<float>(PlayerDataController::Instance->playerData.Rank);
    maximumSpeed = std::min(maximumSpeed + maximumSpeed / 10 * rank, 200.0f);
  }
}

void VelkSmartAICar::OnEnable() {
  if (!race) return;
  race->startTime = static_cast<float>(engine().time().time);
  race->endTime = race->startTime + static_cast<float>(engine().random().Range(800, 1000));
}

float VelkSmartAICar::GearSpeed(int gear) const {
  if (gear < 0 || static_cast<std::size_t>(gear) >= gearSpeed.size() || gearSpeed[static_cast<std::size_t>(gear)] <= 0)
    return 1;  // the validator refuses such data; a scene built by hand still drives
  return gearSpeed[static_cast<std::size_t>(gear)];
}

void VelkSmartAICar::FixedUpdate() {
  if (!rigid) return;
  const float step = engine().time().fixedDeltaTime;
  // The public fields are the driver's state as the scene may set it; how a turn back goes is
  // the driver's own.
  driver_.newInputSteer = newInputSteer;
  driver_.raycasting = raycasting;
  driver_.ignoreWaypointNow = ignoreWaypointNow;
  driver_.reversing = reversing;
  driver_.resetTime = resetTime;
  EngineStep(step);

  AiSenses senses;
  senses.speed = speed;
  senses.forwardVelocity = lastVelocity;
  senses.inBrakeZone = race && race->inBrakeZone;
  senses.maximumSpeedInBrakeZone = maximumSpeedInBrakeZone;
  senses.finished = race && race->finished;
  senses.maximumSpeed = maximumSpeed;
  senses.rayLengths = {static_cast<float>(wideRayLength),  static_cast<float>(wideRayLength),
                       static_cast<float>(tightRayLength), static_cast<float>(tightRayLength),
                       static_cast<float>(sideRayLength),  static_cast<float>(sideRayLength)};
  senses.step = step;
  NavigationStep(senses);
  if (senses.finished) {  // through the race: stop, whatever the navigation said
    motorInput = 0;
    brakeInput = 1;
  }
  ObstacleRays(senses);
  Stuck(senses);
  AntiRoll(FrontLeftWheelCollider.get(), FrontRightWheelCollider.get());
  AntiRoll(RearLeftWheelCollider.get(), RearRightWheelCollider.get());
  if (RearLeftWheelCollider && RearRightWheelCollider && RearLeftWheelCollider->isGrounded() &&
      RearRightWheelCollider->isGrounded())
    rigid->AddRelativeTorque(Vector3::up() * (steerInput * motorInput * 2000));
  newInputSteer = driver_.newInputSteer;
  raycasting = driver_.raycasting;
  ignoreWaypointNow = driver_.ignoreWaypointNow;
  reversing = driver_.reversing;
  resetTime = driver_.resetTime;
  controls_ = {motorInput, brakeInput, steerInput, 0, 0};
}

void VelkSmartAICar::EngineStep(float step) {
  const Vector3 v = rigid->velocity();
  speed = v.magnitude() * 3;
  const float forward = gameObject().InverseTransformDirection(v).z;
  acceleration = (forward - lastVelocity) / step;
  lastVelocity = forward;
  rigid->drag = Clamp(acceleration / 50, 0, 1);

  const float atSpeed = highSpeedSteerAngleAtSpeed > 0 ? speed / highSpeedSteerAngleAtSpeed : 1;
  steerAngle = Mathf::Lerp(defsteerAngle, highSpeedSteerAngle, atSpeed);
  const float steer = Clamp(steerAngle * steerInput, -steerAngle, steerAngle);
  if (FrontLeftWheelCollider) FrontLeftWheelCollider->steerAngle = steer;
  if (FrontRightWheelCollider) FrontRightWheelCollider->steerAngle = steer;

  float w = 0;
  if (FrontLeftWheelCollider && FrontRightWheelCollider)
    w = std::abs(FrontLeftWheelCollider->rpm() * FrontLeftWheelCollider->radius +
                 FrontRightWheelCollider->rpm() * FrontRightWheelCollider->radius) * 0.5f;
  const float gear = static_cast<float>(currentGear);
  engineRPM = Clamp(Mathf::Lerp(-minimumEngineRPM * (gear + 1), maximumEngineRPM,
                                (w / 3.25f) / (GearSpeed(currentGear) * 1.25f)) + minimumEngineRPM,
                    minimumEngineRPM, maximumEngineRPM);

  const float follow = engine().time().deltaTime * 5;
  if (engineAudio) {
    const float pitch = Mathf::Lerp(1, 2, (engineRPM - minimumEngineRPM / 1.5f) / (minimumEngineRPM + maximumEngineRPM));
    engineAudio->pitch = Mathf::Lerp(engineAudio->pitch, pitch, follow);
    const float volume = changingGear ? 0.35f : Clamp(motorInput - brakeInput, 0.35f, 0.85f);
    engineAudio->volume = Mathf::Lerp(engineAudio->volume, volume, follow);
  }

  float torque = 0;
  if (!changingGear) {
    const std::size_t g = static_cast<std::size_t>(std::max(0, currentGear));
    const float curve = g < engineTorqueCurve.size() ? engineTorqueCurve[g].Evaluate(speed) : 1;
    torque = reversing ? -(engineTorque * Clamp(motorInput, 0, 1)) * curve
                       : engineTorque * Clamp(motorInput - brakeInput / 1.5f, 0, 1) * curve;
  }
  // A body at rest sleeps, and torque on its wheels alone would not wake it.
  if (torque != 0 && rigid->IsSleeping()) rigid->WakeUp();
  const bool front = _wheelTypeChoise != WheelType::RWD, rear = _wheelTypeChoise != WheelType::FWD;
  for (WheelCollider* wheel : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get()})
    if (wheel && front) wheel->motorTorque = torque;
  for (WheelCollider* wheel : {RearLeftWheelCollider.get(), RearRightWheelCollider.get()})
    if (wheel && rear) wheel->motorTorque = torque;
  // The driver brakes while backing up only to stop a car still rolling forwards.
  const float brake = brakeTorque * brakeInput;
  for (WheelCollider* wheel : {FrontLeftWheelCollider.get(), FrontRightWheelCollider.get(),
                               RearLeftWheelCollider.get(), RearRightWheelCollider.get()})
    if (wheel) wheel->brakeTorque = brake;
}

bool VelkSmartAICar::HeadForPlayer(const std::vector<Ref<GameObject>>& points) const {
  // The player is the target while it is on the next stretch: ahead along the track (not
  // merely ahead of the nose, which may point the wrong way) and nearer than one of the next
  // few waypoints. Within reach of the tight rays it is an obstacle to pass, not a point to
  // drive into: a car aiming at a player stopped in a bend rams it and stays pinned there.
  const auto at = [&points](int i) {
    const int n = static_cast<int>(points.size());
    return points[static_cast<std::size_t>(((i % n) + n) % n)].get();
  };
  const GameObject* next = at(currentWaypoint);
  const GameObject* last = at(currentWaypoint - 1);
  if (!next || !last) return false;
  const Vector3 car = gameObject().position(), toPlayer = playerMain->position() - car;
  if (Vector3::Dot(toPlayer, next->position() - last->position()) <= 0) return false;
  const float reach = toPlayer.sqrMagnitude();
  const float close = static_cast<float>(tightRayLength);
  if (reach <= close * close) return false;
  for (int k = 0; k < kChaseWindow; ++k) {
    const GameObject* p = at(currentWaypoint + k);
    if (p && (p->position() - car).sqrMagnitude() >= reach) return true;
  }
  return false;
}

void VelkSmartAICar::NavigationStep(AiSenses& senses) {
  if (!waypointsContainer) {
    engine().log().Error("Waypoints Container Couldn't Found!");
    return;
  }
  const std::vector<Ref<GameObject>>& points = waypointsContainer->waypoints;
  if (points.empty()) {
    engine().log().Error("Waypoints Container Doesn't Have Any Waypoints!");
    return;
  }
  if (!playerMain || !navigator) return;  // nothing to head for yet
  currentWaypoint = std::clamp(currentWaypoint, 0, static_cast<int>(points.size()) - 1);
  const GameObject* next = points[static_cast<std::size_t>(currentWaypoint)].get();
  Vector3 target = next ? next->position() : gameObject().position();
  target.y = gameObject().position().y;
  const Vector3 local = gameObject().InverseTransformPoint(target);

  // Heads for the player when it is just ahead; otherwise for the waypoint after the next,
  // so the car runs the track instead of turning back to a player behind it.
  const GameObject* ahead = points[static_cast<std::size_t>((currentWaypoint + 1) % static_cast<int>(points.size()))].get();
  if (HeadForPlayer(points))
    navigator->SetDestination(playerMain->position());
  else if (ahead)
    navigator->SetDestination(ahead->position());
  senses.desired = gameObject().InverseTransformDirection(navigator->desiredVelocity());
  const DriveControls c = AiDriving::Controls(senses, driver_);
  steerInput = c.steer;
  brakeInput = c.brake;
  motorInput = c.throttle;

  if (local.magnitude() < static_cast<float>(nextWaypointPassRadius)) {
    ++currentWaypoint;
    ++totalWaypointPassed;
    if (currentWaypoint >= static_cast<int>(points.size())) {
      currentWaypoint = 0;
      ++lap;
    }
  }
}

void VelkSmartAICar::ObstacleRays(AiSenses& senses) {
  const GameObject& self = gameObject();
  const Vector3 f = self.forward(), up = self.up();
  const float height = FrontLeftWheelCollider ? FrontLeftWheelCollider->gameObject().position().y : self.position().y;
  const Vector3 origin{self.localPosition().x, height, self.localPosition().z};
  const float lengths[6] = {senses.rayLengths[0], senses.rayLengths[1], senses.rayLengths[2],
                            senses.rayLengths[3], senses.rayLengths[4], senses.rayLengths[5]};
  // All six in one query: they share one look-up of what is near the car.
  std::array<Ray, kAiRays.size()> rays;
  const Vector3 axis = up.normalized();
  for (std::size_t i = 0; i < kAiRays.size(); ++i) {
    const Quaternion& turn = kRayTurns[i];
    rays[i] = {origin, Quaternion{axis.x * turn.y, axis.y * turn.y, axis.z * turn.y, turn.w} * f, lengths[i]};
  }
  std::array<RaycastHit, kAiRays.size()> hits;
  Physics::RaycastEach(engine(), rays, hits, obstacleLayers, QueryTriggerInteraction::Ignore, this);
  for (std::size_t i = 0; i < kAiRays.size(); ++i) {
    senses.rayHits[i] = -1;
    const RaycastHit& hit = hits[i];
    if (!hit.collider || hit.collider->isTrigger || &hit.collider->gameObject().root() == &self) continue;
    senses.rayHits[i] = hit.distance;
  }
  AiDriving::SenseObstacles(senses, driver_);
}

void VelkSmartAICar::Stuck(const AiSenses& senses) {
  AiDriving::HandleStuck(senses, driver_);
  if (speed > 5) return;  // the angles cost more than the speed test
  const Vector3 euler = gameObject().localRotation().eulerAngles();
  if (euler.z > 60 && euler.z < 300)
    gameObject().SetLocalRotation(Quaternion::Euler(euler.x, euler.y, 0));  // upright where it lies
}

void VelkSmartAICar::AntiRoll(WheelCollider* left, WheelCollider* right) {
  if (!left || !right) return;
  const WheelHit* hitL = left->groundHit();
  const WheelHit* hitR = right->groundHit();
  const auto travel = [](WheelCollider& w, const WheelHit* hit) {
    if (!hit || w.suspensionDistance <= 0) return 1.0f;
    return (-w.gameObject().InverseTransformPoint(hit->point).y - w.radius) / w.suspensionDistance;
  };
  const float force = (travel(*left, hitL) - travel(*right, hitR)) * antiRoll;
  if (hitL) rigid->AddForceAtPosition(left->gameObject().up() * -force, left->gameObject().position());
  if (hitR) rigid->AddForceAtPosition(right->gameObject().up() * force, right->gameObject().position());
}

void VelkSmartAICar::Update() {
  // A gear change takes 0.25 s of game time, checked each frame as a routine would be; kept
  // as two fields rather than a routine so that driving allocates nothing.
  if (changingGear && engine().time().time >= gearChangeDue_) {
    currentGear = pendingGear_;
    changingGear = false;
  }
  if (!changingGear && !gearSpeed.empty()) {
    const int gears = std::min(totalGears, static_cast<int>(gearSpeed.size()));
    const float flRpm = FrontLeftWheelCollider ? FrontLeftWheelCollider->rpm() : 0;
    const int next = AiDriving::NextGear(std::clamp(currentGear, 0, gears - 1), gears, gearSpeed.data(), speed, flRpm);
    if (next != currentGear) {
      changingGear = true;
      pendingGear_ = next;
      gearChangeDue_ = engine().time().time + 0.25;
    }
  }
  const std::pair<GameObject*, WheelCollider*> models[4] = {
      {FrontLeftWheelTransform.get(), FrontLeftWheelCollider.get()},
      {FrontRightWheelTransform.get(), FrontRightWheelCollider.get()},
      {RearLeftWheelTransform.get(), RearLeftWheelCollider.get()},
      {RearRightWheelTransform.get(), RearRightWheelCollider.get()}};
  for (const auto& [model, wheel] : models) {
    if (!model || !wheel) continue;
    Vector3 p;
    Quaternion r;
    wheel->GetWorldPose(p, r);
    model->SetPositionAndRotation(p, r);
  }
  if (navigatorObject) navigatorObject->SetLocalPosition(Vector3::zero());

  if (!skidAudio || !FrontRightWheelCollider || !RearRightWheelCollider || !rigid) return;
  WheelHit fr, rr;
  FrontRightWheelCollider->GetGroundHit(fr);
  RearRightWheelCollider->GetGroundHit(rr);
  const bool skidding = std::abs(fr.sidewaysSlip) > 0.25f || std::abs(rr.forwardSlip) > 0.5f || std::abs(fr.forwardSlip) > 0.5f;
  if (skidding && rigid->velocity().magnitude() > 1)
    skidAudio->volume = std::abs(fr.sidewaysSlip) + (std::abs(fr.forwardSlip) + std::abs(rr.forwardSlip)) * 0.25f;
  else
    skidAudio->volume = std::max(0.0f, skidAudio->volume - engine().time().deltaTime);
}

void VelkSmartAICar::OnTriggerEnter(Collider& other) {
  if (const VelkBrakeZone* zone = other.gameObject().GetComponent<VelkBrakeZone>()) {
    ++brakeZoneVolumes_;
    if (race) race->inBrakeZone = true;
    maximumSpeedInBrakeZone = zone->targetSpeed;
  }
}

void VelkSmartAICar::OnTriggerExit(Collider& other) {
  // A zone along a bend is several volumes end to end: it is left when the last one is.
  if (other.gameObject().GetComponent<VelkBrakeZone>() && --brakeZoneVolumes_ <= 0) {
    brakeZoneVolumes_ = 0;
    if (race) race->inBrakeZone = false;
    maximumSpeedInBrakeZone = 0;
  }
}

void VelkSmartAICar::OnCollisionEnter(const Collision& collision) {
  if (collision.contactCount < 1 || collision.relativeVelocity.magnitude() <= 5 || crashClips.empty() || !crashAudio)
    return;
  const Collider* own = collision.GetContact(0).thisCollider;
  if (own && own->gameObject().layer == engine().layers().NameToLayer("Wheel")) return;
  const int pick = engine().random().Range(0, static_cast<int>(crashClips.size()));
  crashAudio->clip = crashClips[static_cast<std::size_t>(pick)];
  crashAudio->volume = 1;
  crashAudio->PlayOneShot(crashAudio->clip);
}

}  // namespace vg
