// The physics world's riders: a loose body (a crate) that has come to rest on a vehicle (a
// body on wheels) rides it as a kinematic part, placed on the vehicle after every step, until
// something would move it there: the vehicle's acceleration at its place asking more than
// friction holds, the vehicle pressing too little on it (a jump) or no longer carrying it
// (frozen, removed, teleported), a touch of anything that does not move with the vehicle, or
// a call that moves the body itself. It then goes back to the solver where it is, with the
// vehicle's velocity at its place. A rider is a part of the vehicle: it costs the solver
// nothing and meets neither the vehicle's parts (solid or trigger) nor the vehicle's other
// riders; it still meets every other trigger, the ground and every other body, and the
// vehicle still carries its weight.
#include "platform/physics/PhysicsWorld.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace vg {
namespace {

constexpr float kSettleSpeed = 0.1f;   // m/s relative to the vehicle
constexpr float kSettleSpin = 0.2f;    // rad/s relative to the vehicle
constexpr int kSettleSteps = 5;        // at rest this many steps before riding
// Of gravity: a vehicle that presses on its rider less than this (in the air) lets it go.
constexpr float kLeastPress = 0.5f;

btVector3 VelocityAt(const btRigidBody& body, const btVector3& point) {
  return body.getVelocityInLocalPoint(point - body.getCenterOfMassPosition());
}

}  // namespace

bool PhysicsWorld::Loose(const BodyRec& b) const {
  return b.rb && b.body && b.inWorld && b.info.dynamic && b.wheels.empty() && !b.hold;
}

bool PhysicsWorld::CanCarry(int slot) const {
  if (slot < 0) return false;
  const BodyRec& s = bodies_[static_cast<std::size_t>(slot)];
  return s.rb && s.body && s.inWorld && s.info.dynamic && !s.wheels.empty() && s.info.ridesOn < 0;
}

void PhysicsWorld::TouchVehicle(int self, int other) {
  const int sb = colliders_[static_cast<std::size_t>(self)].body;
  if (sb < 0) return;
  BodyRec& b = bodies_[static_cast<std::size_t>(sb)];
  if (!Loose(b)) return;
  const int ob = colliders_[static_cast<std::size_t>(other)].body;
  if (ob < 0) {
    b.blocked = true;  // the ground, a wall, a deck
  } else if (CanCarry(ob)) {
    if (b.touching < 0) b.touching = ob;
    else if (b.touching != ob) b.blocked = true;  // between two vehicles
  }
}

void PhysicsWorld::TouchNeighbour(int self, int other) {
  const int sb = colliders_[static_cast<std::size_t>(self)].body;
  const int ob = colliders_[static_cast<std::size_t>(other)].body;
  if (sb < 0 || ob < 0 || sb == ob || CanCarry(ob)) return;
  BodyRec& b = bodies_[static_cast<std::size_t>(sb)];
  if (!Loose(b)) return;
  const BodyRec& o = bodies_[static_cast<std::size_t>(ob)];
  const int mine = b.info.ridesOn >= 0 ? b.info.ridesOn : b.touching;
  const int theirs = o.info.ridesOn >= 0 ? o.info.ridesOn : o.touching;
  // A neighbour riding the same vehicle, or at rest on it, moves with it.
  if (!(Loose(o) && mine >= 0 && theirs == mine && (o.info.ridesOn >= 0 || o.settled))) b.blocked = true;
}

void PhysicsWorld::UpdateRiders(float dt) {
  bool loose = false;
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    b.touching = -1;
    b.settled = b.blocked = false;
    loose = loose || Loose(b) || b.info.ridesOn >= 0;
  }
  // Without a loose body (a race of cars and no crate) nothing rides, settles or is carried,
  // and nothing can start to before the next step.
  ridersPossible_ = loose;
  if (!loose) return;
  // What each loose body touched in the last step.
  for (const Pair& p : previous_)
    if (!p.trigger) TouchVehicle(p.a, p.b), TouchVehicle(p.b, p.a);
  // Whether the vehicle under it holds it: its acceleration at the body's place against
  // friction, and for a body not yet riding, how still it lies on the vehicle.
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (!Loose(b)) continue;
    const Rigidbody& rb = *b.rb;
    if (b.info.ridesOn >= 0 && (rb.mass != b.mass || rb.isKinematic != b.kinematic || rb.useGravity != b.useGravity ||
                                static_cast<std::uint32_t>(rb.constraints) != b.constraints ||
                                std::clamp(rb.gameObject().layer, 0, 31) != b.layer)) {
      Unride(b);  // its settings change: the solver takes it back first
      continue;
    }
    const int vehicle = b.info.ridesOn >= 0 ? b.info.ridesOn : b.touching;
    if (!CanCarry(vehicle)) {
      b.supportSeen = -1;
      continue;
    }
    const btRigidBody& s = *bodies_[static_cast<std::size_t>(vehicle)].body;
    const btVector3 at = b.body->getCenterOfMassPosition();
    const btVector3 v = VelocityAt(s, at);
    bool holds = false;
    if (b.supportSeen == vehicle) {
      const btVector3 g = rb.useGravity ? gravity_ : btVector3(0, 0, 0);
      b.ridePull = (v - b.supportVelocity) / dt - g;
      const btVector3 up = s.getWorldTransform().getBasis().getColumn(1);
      const float press = b.ridePull.dot(up);
      const float slide = (b.ridePull - up * press).length();
      const float grip = b.body->getFriction() * s.getFriction();
      holds = press > kLeastPress * gravity_.length() && slide <= grip * press;
    }
    b.supportSeen = vehicle;
    b.supportVelocity = v;
    if (b.info.ridesOn >= 0) {
      b.settled = holds;
    } else {
      const btVector3 dv = b.body->getLinearVelocity() - v;
      const btVector3 dw = b.body->getAngularVelocity() - s.getAngularVelocity();
      b.settled = holds && dv.length2() < kSettleSpeed * kSettleSpeed && dw.length2() < kSettleSpin * kSettleSpin;
    }
  }
  for (const Pair& p : previous_)
    if (!p.trigger) TouchNeighbour(p.a, p.b), TouchNeighbour(p.b, p.a);
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (!Loose(b)) continue;
    if (b.info.ridesOn >= 0) {
      if (!CanCarry(b.info.ridesOn) || !b.settled || b.blocked) Unride(b);
      continue;
    }
    bool jointed = false;
    for (const JointRec& j : joints_) jointed = jointed || (j.constraint && (j.bodyA == slot || j.bodyB == slot));
    if (b.touching >= 0 && b.settled && !b.blocked && !jointed) {
      if (++b.settledSteps >= kSettleSteps) Ride(b, b.touching, dt);
    } else {
      b.settledSteps = 0;
    }
  }
  // The vehicle carries what it holds: each rider's weight, and the push that moves it along.
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.info.ridesOn < 0 || !b.body) continue;
    btRigidBody& s = *bodies_[static_cast<std::size_t>(b.info.ridesOn)].body;
    s.applyForce(-b.ridePull * b.rb->mass, b.body->getCenterOfMassPosition() - s.getCenterOfMassPosition());
  }
}

void PhysicsWorld::Ride(BodyRec& b, int vehicle, float dt) {
  btRigidBody& body = *b.body;
  const btRigidBody& s = *bodies_[static_cast<std::size_t>(vehicle)].body;
  b.info.ridesOn = vehicle;
  b.settledSteps = 0;
  b.rideLocal = s.getWorldTransform().inverse() * body.getWorldTransform();
  // Out and in again, so its pairs are found anew through the filter, without the vehicle's.
  world_->removeRigidBody(&body);
  body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body.setMassProps(0, btVector3(0, 0, 0));
  body.updateInertiaTensor();
  // Bullet takes a kinematic body's velocity from its last two poses: the one before is where
  // the vehicle's motion brought it from, so it moves with the vehicle from its first step.
  btTransform before;
  btTransformUtil::integrateTransform(body.getWorldTransform(), -VelocityAt(s, body.getCenterOfMassPosition()),
                                      -s.getAngularVelocity(), dt, before);
  body.setInterpolationWorldTransform(before);
  body.forceActivationState(DISABLE_DEACTIVATION);
  world_->addRigidBody(&body, 1 << b.layer, static_cast<int>(layerRows_[static_cast<std::size_t>(b.layer)]));
}

void PhysicsWorld::Unride(BodyRec& b) {
  const int vehicle = b.info.ridesOn;
  if (vehicle < 0) return;
  b.info.ridesOn = -1;
  b.settledSteps = 0;
  if (!b.body || !b.inWorld) return;
  btRigidBody& body = *b.body;
  btVector3 v = body.getLinearVelocity(), w = body.getAngularVelocity();
  if (CanCarry(vehicle)) {
    const btRigidBody& s = *bodies_[static_cast<std::size_t>(vehicle)].body;
    v = VelocityAt(s, body.getCenterOfMassPosition());
    w = s.getAngularVelocity();
  }
  ApplyBodySettings(b, true);  // a dynamic body again, re-added to the world
  body.setInterpolationWorldTransform(body.getWorldTransform());
  body.setLinearVelocity(v * body.getLinearFactor());
  body.setAngularVelocity(w * body.getAngularFactor());
  body.activate(true);
  b.rb->velocity_ = Vg(body.getLinearVelocity());
  b.rb->angularVelocity_ = Vg(body.getAngularVelocity());
}

void PhysicsWorld::UnrideAllOn(int vehicle) {
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.info.ridesOn == vehicle) Unride(b);
  }
}

void PhysicsWorld::ReleaseStruck(int self, int other) {
  const int sb = colliders_[static_cast<std::size_t>(self)].body;
  if (sb < 0) return;
  BodyRec& b = bodies_[static_cast<std::size_t>(sb)];
  if (b.info.ridesOn < 0) return;
  const int ob = colliders_[static_cast<std::size_t>(other)].body;
  if (ob >= 0) {
    const BodyRec& o = bodies_[static_cast<std::size_t>(ob)];
    if (Loose(o) && (o.info.ridesOn == b.info.ridesOn || (o.settled && o.touching == b.info.ridesOn))) return;
  }
  Unride(b);
}

void PhysicsWorld::PlaceRiders() {
  if (!ridersPossible_) return;  // no rider and none to let go
  // A rider that struck something in this step lets go where it is, before the vehicle
  // carries it on into what it struck.
  for (const Pair& p : pairs_)
    if (!p.trigger) ReleaseStruck(p.a, p.b), ReleaseStruck(p.b, p.a);
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.info.ridesOn < 0 || !b.body) continue;
    const BodyRec& s = bodies_[static_cast<std::size_t>(b.info.ridesOn)];
    if (!s.body) continue;
    b.body->setWorldTransform(s.body->getWorldTransform() * b.rideLocal);
    if (b.body->getBroadphaseHandle()) world_->updateSingleAabb(b.body.get());
  }
}

}  // namespace vg
