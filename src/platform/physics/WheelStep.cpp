// Runs every wheel of every body once per physics step, as a hook of the world's step.
#include "platform/physics/WheelStep.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace vg {

namespace {
// Below this contact speed a wheel's tyre stops sliding and holds: a parked or braked car
// stays where it stands instead of creeping by one step of gravity every step.
constexpr float kHoldSpeed = 0.25f;
constexpr float kMaxRimSpeed = 200.0f;   // m/s: no wheel spins faster at its rim
constexpr float kMaxGrip = 50.0f;        // friction coefficient a curve may reach
constexpr float kBumpStart = 0.7f;       // of the travel where the bump stop begins
constexpr float kBumpStiffness = 10.0f;  // times the wheel's share of the weight at full travel
constexpr float kBumpCatch = 0.5f;       // of the compression speed taken per step at the end of the travel

float RadiusOf(const WheelCollider& w) { return std::isfinite(w.radius) && w.radius > 0.01f ? w.radius : 0.01f; }
float TravelOf(const WheelCollider& w) {
  return std::isfinite(w.suspensionDistance) && w.suspensionDistance > 0 ? w.suspensionDistance : 0.0f;
}
// turn * forward for a turn about up, written out: the rotation's zero terms cost nothing.
Vector3 SteeredForward(const Quaternion& r) {
  const float t = r.y * 2.0f;
  return {t * r.w, 0, 1 - r.y * t};
}
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
// A curve the model cannot use (not finite, negative, out of order, absurdly stiff).
bool Usable(const WheelFrictionCurve& c) {
  return std::isfinite(c.extremumSlip) && std::isfinite(c.asymptoteSlip) && std::isfinite(c.extremumValue) &&
         std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffness) && c.extremumSlip >= 0 &&
         c.asymptoteSlip >= c.extremumSlip && c.extremumValue >= 0 && c.asymptoteValue >= 0 && c.stiffness >= 0 &&
         c.extremumValue * c.stiffness <= kMaxGrip && c.asymptoteValue * c.stiffness <= kMaxGrip;
}
}  // namespace

void WheelStep::Refuse(WheelCollider& w, float& v, const char* name) {
  world_.Warn(w, std::string("refused ") + name + " " + std::to_string(v));
  v = 0;
}

void WheelStep::CheckCurve(WheelCollider& w, WheelFrictionCurve& c, WheelFrictionCurve& checked,
                           const WheelFrictionCurve& fallback, const char* name) {
  if (!Usable(c)) {
    world_.Warn(w, std::string("refused the ") + name + " friction curve");
    c = fallback;
  }
  checked = c;
}

WheelStep::Suspension WheelStep::SuspensionOf(const WheelCollider& w) {
  Suspension s;
  const GameObject& wo = w.gameObject();
  s.rotation = wo.rotation();
  s.up = s.rotation * Vector3::up();
  const Vector3 hard = wo.TransformPoint(w.center);
  s.from = Bt(hard);
  s.to = Bt(hard - s.up * (TravelOf(w) + RadiusOf(w)));
  return s;
}

WheelStep::WheelStep(PhysicsWorld& world) : world_(world) {
  pushes_.reserve(8);
  suspensions_.reserve(8);
  contacts_.reserve(8);
  inputs_.reserve(8);
  outputs_.reserve(8);
  stepWheels_.reserve(64);
  groundRays_.reserve(8);
}

void WheelStep::BeforeStep(float dt) {
  stepWheels_.clear();
  world_.ForEachWheeledBody([&](const PhysicsWorld::WheeledBody& b) {
    pushes_.clear();
    if (b.hold) b.hold->Clear();
    Forces(b, dt);
    btRigidBody& body = *b.body;
    for (const Push& p : pushes_) {
      body.applyImpulse(p.suspension, p.at);
      body.applyImpulse(p.tyre, p.tyreAt);
      if (p.ground) {
        p.ground->applyImpulse(-(p.suspension + p.tyre), p.groundAt - p.ground->getWorldTransform().getOrigin());
        p.ground->activate(true);
      }
    }
  });
}


// No game code runs between the wheels' forces and these two (the step's events come after
// them), so the wheels live at the start of the step still are, and in the same order.
void WheelStep::AfterStep() {
  for (WheelCollider* wheel : stepWheels_) {
    WheelCollider& wc = *wheel;
    const GameObject& wo = wc.gameObject();
    const Quaternion q = wo.rotation();
    const Vector3 up = q * Vector3::up();
    wc.posePosition_ = wo.TransformPoint(wc.center) - up * (std::max(0.0f, wc.suspensionDistance) - wc.compression_);
    const Quaternion steer =
        wc.steerAngle == wc.steerTurnAngle_ ? wc.steerTurn_ : Quaternion::AngleAxis(wc.steerAngle, Vector3::up());
    wc.poseRotation_ = q * steer * Quaternion::AngleAxis(wc.spinAngle_, Vector3::right());
    wc.hasPose_ = true;
  }
}

void WheelStep::AddToHash(std::uint64_t& hash) {
  for (const WheelCollider* w : stepWheels_) {
    HashFloat(hash, w->omega_);
    HashFloat(hash, w->compression_);
  }
}

void WheelStep::Forces(const PhysicsWorld::WheeledBody& b, float dt) {
  // Every suspension ray first: one look-up of what lies around them serves all the wheels.
  suspensions_.clear();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int s : *b.wheels) {
    WheelCollider* wheel = world_.LiveWheel(s);
    if (!wheel) continue;
    stepWheels_.push_back(wheel);
    suspensions_.push_back(SuspensionOf(*wheel));
    suspensions_.back().wheel = wheel;
    lo.setMin(suspensions_.back().from), lo.setMin(suspensions_.back().to);
    hi.setMax(suspensions_.back().from), hi.setMax(suspensions_.back().to);
  }
  world_.GatherNear(lo, hi, false, b.rb);
  // Then every tyre's input, the tyres of the body solved together, and their results.
  const std::size_t count = suspensions_.size();
  contacts_.resize(count);
  inputs_.resize(count);
  outputs_.resize(count);
  // All the rays against each object around them at once: nothing they meet moves before the step.
  groundRays_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    PhysicsWorld::GroundRay& ray = groundRays_[i];
    ray.from = suspensions_[i].from, ray.to = suspensions_[i].to, ray.layer = suspensions_[i].wheel->gameObject().layer;
  }
  world_.CastGrounds(groundRays_, b.slot);
  for (std::size_t i = 0; i < count; ++i) {
    contacts_[i].hit = groundRays_[i].hit;
    contacts_[i].ground = groundRays_[i].ground;
    Prepare(b, *suspensions_[i].wheel, suspensions_[i], dt, contacts_[i], inputs_[i]);
  }
  WheelModel::Solve(inputs_, outputs_);
  for (std::size_t i = 0; i < count; ++i) Apply(b, *suspensions_[i].wheel, contacts_[i], inputs_[i], outputs_[i], dt);
}

void WheelStep::Prepare(const PhysicsWorld::WheeledBody& b, WheelCollider& w, const Suspension& suspension, float dt,
                        Contact& contact, WheelModel::Input& in) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.rb;
  const btTransform& t = body.getWorldTransform();
  const btVector3& gravity = world_.gravityVector();
  const float g = gravity.length();
  const float sprung = b.dynamic ? rb.mass / static_cast<float>(b.wheels->size()) : 0.0f;
  if (!std::isfinite(w.motorTorque)) Refuse(w, w.motorTorque, "motorTorque");
  if (!std::isfinite(w.brakeTorque)) Refuse(w, w.brakeTorque, "brakeTorque");
  if (!std::isfinite(w.steerAngle)) Refuse(w, w.steerAngle, "steerAngle");
  // The turn is made again only for another angle (to the bit: -0 and 0 turn differently).
  if (!SameBits(w.steerAngle, w.steerTurnAngle_)) {
    w.steerTurn_ = Quaternion::AngleAxis(w.steerAngle, Vector3::up());
    w.steerTurnAngle_ = w.steerAngle;
  }
  // A curve the model cannot use is replaced by the default one: a bad value must not turn
  // the body's pose into NaN. Unchanged curves are not checked again.
  if (std::memcmp(&w.forwardFriction, &w.checkedForward_, sizeof(WheelFrictionCurve)) != 0)
    CheckCurve(w, w.forwardFriction, w.checkedForward_, WheelFrictionCurve::Forward(), "forward");
  if (std::memcmp(&w.sidewaysFriction, &w.checkedSideways_, sizeof(WheelFrictionCurve)) != 0)
    CheckCurve(w, w.sidewaysFriction, w.checkedSideways_, WheelFrictionCurve::Sideways(), "sideways");
  const float radius = RadiusOf(w);
  const float travel = TravelOf(w);
  const float wheelMass = std::isfinite(w.mass) && w.mass > 0.01f ? w.mass : 0.01f;
  const Quaternion q = suspension.rotation;
  const Vector3 up = suspension.up;
  const float length = travel + radius;
  const btVector3 from = suspension.from, to = suspension.to;

  const PhysicsWorld::Ground& ground = contact.ground;  // cast with the body's other wheels

  in = WheelModel::Input{};
  in.omega = w.omega_;
  in.radius = radius;
  in.inertia = 0.5f * wheelMass * radius * radius;
  in.motorTorque = w.motorTorque;
  in.brakeTorque = w.brakeTorque;
  in.dampingRate = std::isfinite(w.wheelDampingRate) ? std::max(0.0f, w.wheelDampingRate) : 0.0f;
  in.quarterMass = std::max(sprung, 1.0f);
  in.forward = w.forwardFriction;
  in.sideways = w.sidewaysFriction;
  in.dt = dt;
  w.sprungMass_ = sprung;
  if (!contact.hit) return;
  const float fraction = ground.fraction;
  const float dist = fraction * length;
  const float extension = std::clamp(dist - radius, 0.0f, travel);
  const float x = travel - extension;
  const float target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
  const Vector3 n = Vg(ground.normal).normalized();
  const Vector3 p = Vg(from.lerp(to, fraction));
  // The spring's speed from its travel while on the ground; on the first contact from the
  // body's approach, so that a landing is damped from its first step.
  const float speed = w.grounded_ ? (x - w.compression_) / dt
                                  : std::max(0.0f, -Vector3::Dot(Vg(body.getVelocityInLocalPoint(Bt(p) - t.getOrigin())), up));
  float load = sprung * g + w.suspensionSpring.spring * (x - target) + w.suspensionSpring.damper * speed;
  // A progressive bump stop over the last part of the travel and past its end (the hard
  // point nearer the ground than the radius), so a hard landing is caught before the body
  // meets the ground.
  // Its push is bounded (its spring stiffens up to the end of the travel; past the end it
  // takes up to all of the compression speed in a step), so it catches a body and never
  // throws it.
  const float bump = travel > 0 ? std::clamp((travel - (dist - radius) - kBumpStart * travel) / ((1 - kBumpStart) * travel), 0.0f, 2.0f) : 0.0f;
  if (bump > 0) {
    const float spring = std::min(bump, 1.0f);
    load += sprung * (g * kBumpStiffness * spring * spring + std::max(0.0f, speed) / dt * kBumpCatch * bump);
  }
  if (!std::isfinite(load) || load < 0) load = 0;
  const Vector3 heading = q * SteeredForward(w.steerTurn_);
  Vector3 fwd = (heading - n * Vector3::Dot(heading, n)).normalized();
  if (fwd == Vector3::zero()) fwd = q * Vector3::forward();
  const Vector3 side = Vector3::Cross(n, fwd);
  const btVector3 rel = Bt(p) - t.getOrigin();
  Vector3 v = Vg(body.getVelocityInLocalPoint(rel));
  if (ground.moving)
    v -= Vg(ground.body->getVelocityInLocalPoint(Bt(p) - ground.body->getWorldTransform().getOrigin()));
  in.vx = Vector3::Dot(v, fwd);
  in.vy = Vector3::Dot(v, side);
  if (rb.useGravity) {
    in.ax = Vector3::Dot(Vg(gravity), fwd);
    in.ay = Vector3::Dot(Vg(gravity), side);
  }
  in.load = load;
  contact.point = p;
  contact.normal = n;
  contact.forward = fwd;
  contact.side = side;
  contact.rel = rel;
  contact.compression = x;
  contact.load = load;
}

void WheelStep::Apply(const PhysicsWorld::WheeledBody& b, WheelCollider& w, const Contact& contact,
                      const WheelModel::Input& in, WheelModel::Output out, float dt) {
  const float radius = in.radius;
  w.omega_ = out.omega;
  if (!contact.hit) {
    w.grounded_ = false;
    w.compression_ = 0;
    w.hit_ = WheelHit{};
  } else {
    const PhysicsWorld::Ground& ground = contact.ground;
    const Vector3 p = contact.point, n = contact.normal, fwd = contact.forward, side = contact.side;
    const float load = contact.load;
    // Slow enough to hold: a braked, undriven wheel holds along its heading, any slow wheel
    // across it. The held directions take no tyre force of the model's.
    const bool slow = std::fabs(in.vx) < kHoldSpeed && std::fabs(in.vy) < kHoldSpeed &&
                      std::fabs(in.omega * radius) < kHoldSpeed && w.motorTorque == 0;
    if (slow && b.dynamic && b.hold && load > 0) {
      const btVector3 at = Bt(p) - b.body->getWorldTransform().getOrigin();
      const btVector3 groundVelocity =
          ground.moving ? ground.body->getVelocityInLocalPoint(Bt(p) - ground.body->getWorldTransform().getOrigin())
                        : btVector3(0, 0, 0);
      const bool braked = w.brakeTorque > 0;
      if (braked) {
        b.hold->Add(at, Bt(fwd), w.forwardFriction.extremumValue * w.forwardFriction.stiffness * load * dt,
                    groundVelocity);
        out.fx = 0, out.forwardSlip = 0, w.omega_ = 0;
      }
      b.hold->Add(at, Bt(side), w.sidewaysFriction.extremumValue * w.sidewaysFriction.stiffness * load * dt,
                  groundVelocity);
      out.fy = 0, out.sidewaysSlip = 0;
    }
    w.grounded_ = true;
    w.compression_ = contact.compression;
    w.hit_.point = p;
    w.hit_.normal = n;
    w.hit_.forwardDir = fwd;
    w.hit_.sidewaysDir = side;
    w.hit_.force = load;
    w.hit_.forwardSlip = out.forwardSlip;
    w.hit_.sidewaysSlip = out.sidewaysSlip;
    w.hit_.collider = ground.collider;
    if (b.dynamic) {
      // Applied once every wheel has read the body's velocity: no wheel sees another's push.
      Push push;
      push.suspension = Bt(n * (load * dt));
      push.tyre = Bt((fwd * out.fx + side * out.fy) * dt);
      push.at = contact.rel;
      push.tyreAt = contact.rel + Bt(n * w.forceAppPointDistance);
      push.ground = ground.dynamic ? ground.body : nullptr;
      push.groundAt = Bt(p);
      pushes_.push_back(push);
    }
  }
  const float maxSpin = kMaxRimSpeed / radius;
  w.omega_ = std::isfinite(w.omega_) ? std::clamp(w.omega_, -maxSpin, maxSpin) : 0.0f;
  w.rpm_ = w.omega_ * 60.0f / (2.0f * std::numbers::pi_v<float>);
  // fmod would give back any angle within a turn as it is.
  const float spin = w.spinAngle_ + w.omega_ * dt * kRadToDeg;
  w.spinAngle_ = std::fabs(spin) < 360.0f ? spin : std::fmod(spin, 360.0f);
}

}  // namespace vg
