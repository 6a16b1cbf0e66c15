// Car controller: drive logic in, wheel torques, steering and body forces out. Beyond the
// wheels it keeps a car drivable on stunt tracks: a speed cap that makes the top speed
// exact, downforce and anti-roll bars, and the behaviour preset's steering help.
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/TruckTrailer.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vg {
namespace {

constexpr float kDownforcePerSpeed = 0.08f;  // of the weight, per (m/s) / 10, with wheels down
constexpr float kAntiRoll = 3.0f;            // N per kg of car per unit of travel difference
constexpr float kHandbrakeGrip = 0.5f;       // rear sideways grip share under the handbrake
constexpr float kParkSpeed = 0.4f;           // m/s below which a braked car is held where it stands
constexpr float kParkHold = 0.5f;            // share of the creep taken out per step

// How strongly the preset turns the velocity towards the heading, per second.
float SteerHelp(VehicleSettings::BehaviorType b) {
  switch (b) {
    case VehicleSettings::BehaviorType::Simulator: return 0.0f;
    case VehicleSettings::BehaviorType::Racing: return 1.0f;
    case VehicleSettings::BehaviorType::SemiArcade: return 1.5f;
    case VehicleSettings::BehaviorType::Drift: return 0.2f;
    case VehicleSettings::BehaviorType::Fun: return 2.5f;
    case VehicleSettings::BehaviorType::Custom: return 1.0f;
  }
  return 0.0f;
}

// Suspension travel: 0 compressed, 1 fully extended or airborne.
float Travel(const WheelCollider& w) {
  WheelHit hit;
  if (!w.GetGroundHit(hit)) return 1.0f;
  const Vector3 local = w.gameObject().InverseTransformPoint(hit.point);
  return std::clamp((-local.y - w.radius) / std::max(w.suspensionDistance, 0.01f), 0.0f, 1.0f);
}

}  // namespace

void CarController::Configure(const VehicleTemplate& car, const CarStats& carStats) {
  carTemplate = car;
  stats = carStats;
  drive_ = CarDrive(car, TuneCar(car, carStats));
  ApplyTyres();
  Mirror();
}

void CarController::ApplyTyres() {
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (WheelCollider* w = wheels[i].get()) {
      w->forwardFriction.stiffness = tuning().forwardStiffness;
      w->sidewaysFriction.stiffness = tuning().sidewaysStiffness * (i >= 2 && handbrakeInput > 0.1f ? kHandbrakeGrip : 1.0f);
    }
}

void CarController::Mirror() {
  throttleInput = drive_.throttleInput;
  brakeInput = drive_.brakeInput;
  steerInput = drive_.steerInput;
  boostInput = drive_.boostInput;
  handbrakeInput = drive_.handbrakeInput;
  currentGear = drive_.currentGear;
  engineRPM = drive_.engineRPM;
  boostTank = drive_.boostTank;
}

void CarController::PlaceAtRest(Vector3 position, Quaternion rotation) {
  gameObject().SetPositionAndRotation(position, rotation);
  if (Rigidbody* body = rigid.get()) {
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }
  if (TruckTrailer* trailer = gameObject().GetComponentInChildren<TruckTrailer>()) trailer->Realign();
}

void CarController::AntiRoll(Rigidbody& body, int left, int right) {
  WheelCollider* l = wheels[static_cast<std::size_t>(left)].get();
  WheelCollider* r = wheels[static_cast<std::size_t>(right)].get();
  if (!l || !r) return;
  const float force = (Travel(*l) - Travel(*r)) * kAntiRoll * body.mass;
  const Vector3 up = gameObject().up();
  if (l->isGrounded()) body.AddForceAtPosition(up * -force, l->gameObject().position());
  if (r->isGrounded()) body.AddForceAtPosition(up * force, r->gameObject().position());
}

void CarController::FixedUpdate() {
  Rigidbody* body = rigid.get();
  if (!body) return;
  const float dt = engine().time().deltaTime;
  const GameObject& o = gameObject();
  const Vector3 forward = o.forward();
  const Vector3 v = body->velocity();
  forwardSpeed = Vector3::Dot(v, forward);
  speed = v.magnitude() * 3.6f;
  groundedWheels = 0;
  for (const Ref<WheelCollider>& w : wheels)
    if (w && w->isGrounded()) ++groundedWheels;

  lastOutput = drive_.Step(controls, canControl, engineRunning, forwardSpeed, dt);
  Mirror();
  ApplyTyres();

  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    if (!w) continue;
    const VehicleTemplate::Wheel& authored = carTemplate.wheels[i];
    w->steerAngle = authored.steer ? lastOutput.steerAngle : 0.0f;
    w->motorTorque = authored.drive ? lastOutput.motorTorque : 0.0f;
    w->brakeTorque = lastOutput.brakeTorque + (i >= 2 ? lastOutput.handbrakeTorque : 0.0f);
  }
  if (body->isKinematic || groundedWheels == 0) return;

  if (lastOutput.boostAcceleration > 0) body->AddForce(forward * lastOutput.boostAcceleration, ForceMode::Acceleration);

  // Only the cap makes the top speed exact: the pull tapers towards it, the cap holds it.
  const float cap = lastOutput.speedCap;
  if (std::fabs(forwardSpeed) > cap && groundedWheels >= 2) {
    const float excess = forwardSpeed - std::copysign(cap, forwardSpeed);
    body->SetVelocity(v - forward * excess);
  }

  // A stopped car off the throttle stays put: the tyre model alone lets it creep slowly.
  const bool pulling = std::fabs(lastOutput.motorTorque) > 0 || lastOutput.boostAcceleration > 0;
  if (!pulling && groundedWheels >= 3 && body->velocity().magnitude() < kParkSpeed) {
    const Vector3 planar = Vector3::ProjectOnPlane(body->velocity(), o.up());
    body->SetVelocity(body->velocity() - planar * kParkHold);
    body->SetAngularVelocity(body->angularVelocity() * (1 - kParkHold));
  }

  const float weight = body->mass * 9.81f;
  body->AddForce(-o.up() * weight * kDownforcePerSpeed * std::fabs(forwardSpeed) / 10.0f);
  AntiRoll(*body, 0, 1);
  AntiRoll(*body, 2, 3);

  // The preset's help: the velocity on the ground turns towards the heading.
  const float help = SteerHelp(VehicleSettings::Instance().behaviorType);
  if (help > 0 && groundedWheels >= 3 && std::fabs(forwardSpeed) > 1.0f) {
    const Vector3 up = o.up();
    const Vector3 planar = Vector3::ProjectOnPlane(body->velocity(), up);
    const Vector3 along = forward * (Vector3::Dot(planar, forward) >= 0 ? planar.magnitude() : -planar.magnitude());
    body->SetVelocity(body->velocity() + (along - planar) * std::min(1.0f, help * dt));
  }
}

}  // namespace vg
