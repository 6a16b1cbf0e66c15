// Car controller: drive logic in, wheel torques, steering and body forces out. Beyond the
// wheels it keeps a car drivable on stunt tracks: a speed cap that makes the top speed
// exact, downforce and anti-roll bars, and the behaviour preset's steering help.
#include "platform/vehicle/CarController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/TruckTrailer.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vg {
namespace {

constexpr float kRpmToRadians = 2.0f * std::numbers::pi_v<float> / 60.0f;

constexpr float kDownforcePerSpeed = 0.08f;  // of the weight, per (m/s) / 10, with wheels down
constexpr float kAntiRoll = 3.0f;            // N per kg of car per unit of travel difference
constexpr float kHandbrakeGrip = 0.5f;       // rear sideways grip share under the handbrake
constexpr float kAirLevel = 30.0f;           // rad/s² per radian of tilt from the ground below, in the air
constexpr float kAirDamping = 11.0f;         // per second, on pitch and roll rates in the air
constexpr float kAirProbe = 60.0f;           // metres below the car searched for the landing's slope
constexpr float kGripUse = 0.95f;            // of a tyre's peak grip that its drive or brake torque may ask for
constexpr float kRecover = 0.85f;            // of the tyre's present force, once it has slipped past its peak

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

// The torque a wheel's tyre can pass to the ground before it slips past its peak: drive and
// brake torque beyond it would only spin or lock the wheel. A wheel already past the peak
// (`direction` +1 spinning, -1 locking) gets less than its tyre now gives, so it comes back
// to the grip. Zero in the air.
float GripTorque(const WheelCollider& w, float direction) {
  const WheelHit* hit = w.groundHit();
  if (!hit) return 0.0f;
  const WheelFrictionCurve& c = w.forwardFriction;
  const float slip = hit->forwardSlip * direction;
  if (slip > c.extremumSlip) return kRecover * c.Evaluate(slip) * hit->force * w.radius;
  return kGripUse * c.extremumValue * c.stiffness * hit->force * w.radius;
}

// Suspension travel: 0 compressed, 1 fully extended or airborne.
float Travel(const WheelCollider& w) {
  const WheelHit* hit = w.groundHit();
  if (!hit) return 1.0f;
  const Vector3 local = w.gameObject().InverseTransformPoint(hit->point);
  return std::clamp((-local.y - w.radius) / std::max(w.suspensionDistance, 0.01f), 0.0f, 1.0f);
}

}  // namespace

void CarController::Configure(const VehicleTemplate& car, const CarStats& carStats) {
  carTemplate = car;
  stats = carStats;
  if (TruckTrailer* t = gameObject().GetComponentInChildren<TruckTrailer>()) trailer_ = *t;
  drive_ = CarDrive(car, TuneCar(car, carStats));
  ApplyTyres();
  Mirror();
}

void CarController::ApplyTyres() {
  for (std::size_t i = 0; i < wheels.size(); ++i)
    if (WheelCollider* w = wheels[i].get()) {
      w->forwardFriction.stiffness = tuning().forwardStiffness;
      w->sidewaysFriction.stiffness = tuning().sidewaysStiffness * carTemplate.handling.grip *
                                      (i >= 2 && handbrakeInput > 0.1f ? kHandbrakeGrip : 1.0f);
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
  for (const Ref<WheelCollider>& w : wheels)
    if (WheelCollider* wc = w.get()) wc->StopSpin();
  drive_.Settle();
  Mirror();
  if (TruckTrailer* trailer = gameObject().GetComponentInChildren<TruckTrailer>()) trailer->Realign();
}

void CarController::AntiRoll(Rigidbody& body, int left, int right) {
  WheelCollider* l = wheels[static_cast<std::size_t>(left)].get();
  WheelCollider* r = wheels[static_cast<std::size_t>(right)].get();
  if (!l || !r) return;
  const float force = (Travel(*l) - Travel(*r)) * kAntiRoll * carTemplate.handling.rollStiffness * body.mass;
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
  float rim = 0;
  int driven = 0;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    const WheelCollider* w = wheels[i].get();
    if (!w) continue;
    if (w->isGrounded()) ++groundedWheels;
    if (carTemplate.wheels[i].drive) rim += w->rpm() * kRpmToRadians * w->radius, ++driven;
  }
  rim = driven > 0 ? rim / static_cast<float>(driven) : forwardSpeed;

  lastOutput = drive_.Step(controls, canControl, engineRunning, forwardSpeed, rim, dt);
  Mirror();
  ApplyTyres();

  // Traction and brake limits per wheel: what the tyre can take, so that neither the throttle
  // nor the pedal spins or locks a wheel; the brakes split by the axles' static load. The
  // handbrake is left unlimited: it is there to lock the rear wheels.
  const float frontBrake = 2.0f * tuning().frontBrakeShare, rearBrake = 2.0f - frontBrake;
  for (std::size_t i = 0; i < wheels.size(); ++i) {
    WheelCollider* w = wheels[i].get();
    if (!w) continue;
    const VehicleTemplate::Wheel& authored = carTemplate.wheels[i];
    const float motor = lastOutput.motorTorque;
    const float pull = GripTorque(*w, motor >= 0 ? 1.0f : -1.0f);
    w->steerAngle = authored.steer ? lastOutput.steerAngle : 0.0f;
    w->motorTorque = authored.drive ? std::clamp(motor, -pull, pull) : 0.0f;
    // The wheel's spin tells which way its brake slips it.
    const float brake = lastOutput.brakeTorque * (i < 2 ? frontBrake : rearBrake);
    const float hold = GripTorque(*w, w->rpm() >= 0 ? -1.0f : 1.0f);
    w->brakeTorque = (w->isGrounded() ? std::min(brake, hold) : brake) + (i >= 2 ? lastOutput.handbrakeTorque : 0.0f);
  }
  if (body->isKinematic) return;
  if (groundedWheels == 0) {
    LevelInTheAir(*body);
    if (Rigidbody* t = trailer_ ? trailer_->rigid.get() : nullptr; t && !t->isKinematic) LevelInTheAir(*t);
    return;
  }

  Rigidbody* trailerBody = trailer_ ? trailer_->rigid.get() : nullptr;
  if (trailerBody && trailerBody->isKinematic) trailerBody = nullptr;
  // Pushes that move the whole vehicle act on the trailer as on the truck: as accelerations.
  const auto everyBody = [&](Vector3 acceleration) {
    body->AddForce(acceleration, ForceMode::Acceleration);
    if (trailerBody) trailerBody->AddForce(acceleration, ForceMode::Acceleration);
  };
  if (lastOutput.boostAcceleration > 0) everyBody(forward * lastOutput.boostAcceleration);

  // The cap makes the top speed exact: the engine's limiter ends the pull just past it, and
  // a force takes off any excess (a boost's, a slope's) over the step.
  const float cap = lastOutput.speedCap;
  if (std::fabs(forwardSpeed) > cap && groundedWheels >= 2) {
    const float excess = forwardSpeed - std::copysign(cap, forwardSpeed);
    everyBody(-forward * (excess / dt));
  }

  const float weight = body->mass * 9.81f;
  body->AddForce(-o.up() * weight * kDownforcePerSpeed * std::fabs(forwardSpeed) / 10.0f);
  AntiRoll(*body, 0, 1);
  AntiRoll(*body, 2, 3);

  // The preset's help: a force turns the velocity on the ground towards the heading, on the
  // truck and its trailer alike, so the pair keeps the yaw damping its tyres give.
  const float help = SteerHelp(VehicleSettings::Instance().behaviorType) * carTemplate.handling.steerHelp;
  if (help > 0 && groundedWheels >= 3 && std::fabs(forwardSpeed) > 1.0f) {
    const float rate = std::min(help, 1.0f / dt);
    const auto turn = [&](Rigidbody& r, const GameObject& heading) {
      const Vector3 up = heading.up();
      const Vector3 planar = Vector3::ProjectOnPlane(r.velocity(), up);
      const Vector3 along = heading.forward() * Vector3::Dot(planar, heading.forward());
      r.AddForce((along - planar) * rate, ForceMode::Acceleration);
    };
    turn(*body, o);
    if (trailerBody) turn(*trailerBody, trailerBody->gameObject());
  }
}

void CarController::LevelInTheAir(Rigidbody& body) {
  // Pitch and roll rates are damped and the car turns its up towards the slope below it, so
  // that a jump lands on the wheels; yaw is the player's.
  const Vector3 up = body.gameObject().up();
  Vector3 target = Vector3::up();
  RaycastHit hit;
  if (Physics::Raycast(engine(), body.worldCenterOfMass(), -Vector3::up(), hit, kAirProbe,
                       Physics::kDefaultRaycastLayers, QueryTriggerInteraction::Ignore) &&
      hit.normal.y > 0.5f)
    target = hit.normal;
  const Vector3 w = body.angularVelocity();
  const Vector3 tumble = w - up * Vector3::Dot(w, up);
  body.AddTorque(Vector3::Cross(up, target) * kAirLevel - tumble * kAirDamping, ForceMode::Acceleration);
}

}  // namespace vg
