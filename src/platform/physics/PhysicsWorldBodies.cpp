// The physics world's rigid bodies: building them from their parts, applying their settings,
// placing them from the scene, and the velocity, force and sleep calls by body slot.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace vg {

// Keeps a Bullet rigid body in step with each live body record. UpdateBody tears a body down or
// hands it to RebuildBody, which gathers its colliders into one shape, settles the centre of mass
// and finishes with ApplyBodySettings. Poses enter from the scene through Teleported and
// PlaceBodyFromEngine, and the calls by slot act on the Bullet body directly, taking it off any
// ride first. Bullet puts a body's origin at its centre of mass while the scene uses the object's
// own position, so the stored offset com links the two and has to be current before a pose is
// converted. A cached mass of -1 makes the next settings pass write the mass again.
btTransform PhysicsWorld::BodyTransformFromEngine(const BodyRec& b) const {
  const GameObject& o = b.rb->gameObject();
  const Quaternion q = o.rotation();
  // The offset turns with the object. An object at (10, 0, 0) turned 180 degrees about Y with com
  // (0, 0, 1) gets its Bullet origin at (10, 0, -1).
  const Vector3 origin = o.position() + q * b.com;
  return btTransform(Bt(q), Bt(origin));
}

void PhysicsWorld::UpdateBody(int slot) {
  BodyRec& b = bodies_[slot];
  if (!b.live) {
    if (b.inWorld) RemoveBody(b);
    return;
  }
  RebuildBody(b);
}

// The constraint refers to the Bullet body and the world keeps a bare pointer to it, so it leaves
// the world before it is freed, and both happen before the body itself goes.
void PhysicsWorld::RemoveHold(BodyRec& b) {
  if (!b.hold) return;
  if (world_) world_->removeConstraint(b.hold.get());
  b.hold.reset();
}

// Takes the body apart from the outside in: joints and the hold first, because they refer to the
// btRigidBody, then the body, then the shapes it pointed at. The colliders outlive it and are
// queued to find a new place.
void PhysicsWorld::RemoveBody(BodyRec& b) {
  // Its riders fall back to the solver before the next step (their settings are applied anew).
  b.info.ridesOn = -1;
  for (auto& r : bodies_)
    if (r.info.ridesOn == b.info.slot) r.info.ridesOn = -1, r.mass = -1;
  for (auto& j : joints_)
    if (j.constraint && (j.bodyA == b.info.slot || j.bodyB == b.info.slot)) RemoveJoint(j);
  RemoveHold(b);
  if (b.body && b.inWorld && world_) world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.rb) b.rb->world_ = nullptr;
  // Parts re-attach: to a body above, or as static colliders.
  for (int s : b.children) {
    colliders_[s].body = -1;
    // The dirty flag doubles as the test for being queued, so a collider enters dirtyColliders_
    // once even if several changes reach it before the queue is handled.
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  for (int s : b.followers) {
    // Unlike the merged children, a follower has a collision object of its own, which has to go
    // before the collider can be attached elsewhere.
    RemoveColliderObject(colliders_[s]);
    colliders_[s].body = -1;
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  for (int s : b.wheels) {
    colliders_[s].body = -1;
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  // The child shapes belong to the collider records and the compound just points at them. Removing
  // from the end means no remaining child changes its index.
  if (b.compound) {
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  }
  b.children.clear();
  b.followers.clear();
  b.wheels.clear();
  b.body.reset();
  b.shape = nullptr;
  b.compound.reset();
}

// An existing btRigidBody is kept and given the new shape, so its address stays the same, but it
// is out of the world while its shape and mass change. Joints on it are removed here as well.
void PhysicsWorld::RebuildBody(BodyRec& b) {
  b.info.ridesOn = -1;  // rebuilt as what its settings say
  Rigidbody& rb = *b.rb;
  GameObject& o = rb.gameObject();
  Vector3 velocity = rb.velocity_, angular = rb.angularVelocity_;
  for (auto& j : joints_)
    if (j.constraint && (j.bodyA == b.info.slot || j.bodyB == b.info.slot)) RemoveJoint(j);
  RemoveHold(b);
  if (b.body) {
    if (b.inWorld) {
      // For a body in the world the solver's velocities are the current ones and replace the
      // values stored on the component. A rebuild in mid-flight therefore does not stop the body.
      velocity = Vg(b.body->getLinearVelocity());
      angular = Vg(b.body->getAngularVelocity());
      world_->removeRigidBody(b.body.get());
    }
    b.inWorld = false;
  }
  // Sorting by slot makes the order of child shapes and of the floating-point sums below
  // independent of the order in which the parts were attached.
  std::sort(b.children.begin(), b.children.end());
  std::sort(b.followers.begin(), b.followers.end());
  std::sort(b.wheels.begin(), b.wheels.end());

  // Centre of mass: set by code, or the volume-weighted centre of the solid parts.
  const Quaternion q = o.rotation();
  const Quaternion qi = q.inverse();
  Vector3 sum;
  float volume = 0;
  for (int s : b.children) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    // Taking off position and rotation, but not scale, leaves the centre in world units along the
    // object's axes, as BodyTransformFromEngine expects of com.
    r.localCenter = qi * (co.TransformPoint(r.built.center) - o.position());
    sum += r.localCenter * r.volume;
    volume += r.volume;
  }
  // Volumes 1 and 3 centred at x = 0 and x = 2 give 6 / 4 = 1.5. With no solid volume the centre
  // falls back to the object's own position. Followers and wheels add nothing to the sum.
  if (!rb.explicitCenterOfMass_) rb.centerOfMass_ = volume > 0 ? sum / volume : Vector3::zero();
  b.com = rb.centerOfMass_;

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
  // Has to follow the assignment of com, since the part offsets below are measured from this
  // centre of mass and not from the object's position.
  const btTransform bodyT = BodyTransformFromEngine(b);
  const btTransform inv = bodyT.inverse();
  for (int s : b.children) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    r.local = inv * btTransform(Bt(co.rotation()), Bt(co.TransformPoint(r.built.center)));
    // Read before the shape is added, so the count is the index the new child is about to get.
    r.child = compound->getNumChildShapes();
    compound->addChildShape(r.local, r.bt.get());
  }
  // Followers stay out of the compound. Their offset is kept so that PlaceFollowers can carry
  // their own objects along with the body.
  for (int s : b.followers) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    r.local = inv * btTransform(Bt(co.rotation()), Bt(co.TransformPoint(r.built.center)));
    r.info.body = b.info.slot;
  }
  b.info.shapeless = b.children.empty();
  if (b.info.shapeless) {
    // Bullet needs a shape with a sane box even for a body that meets nothing.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  }
  if (b.compound)
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.compound = std::move(compound);
  b.shape = b.compound.get();
  // A single part that sits exactly on the body's frame is used without the compound around it. A
  // box centred on its object then counts as convex, which lets ApplyBodySettings choose Bullet's
  // own sweep. The test takes the absolute value of w because q and -q are the same rotation.
  if (b.children.size() == 1) {
    const btTransform& l = colliders_[b.children[0]].local;
    if (l.getOrigin().length2() < 1e-10f && std::fabs(l.getRotation().w()) > 1 - 1e-6f)
      b.shape = colliders_[b.children[0]].bt.get();
  }
  b.info.layer = std::clamp(o.layer, 0, 31);
  b.layer = o.layer;
  b.info.trigger = false;

  if (!b.body) {
    // The mass and inertia of 1 are provisional and are replaced by ApplyBodySettings below. With
    // no motion state, poses are exchanged through the body's world transform.
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b.shape, btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b.info);
  } else {
    b.body->setCollisionShape(b.shape);
  }
  b.body->setFriction(kFriction);
  b.body->setRestitution(0);
  b.body->setWorldTransform(bodyT);
  b.body->setInterpolationWorldTransform(bodyT);
  b.body->setLinearVelocity(Bt(velocity));
  b.body->setAngularVelocity(Bt(angular));
  b.mass = -1;  // force the settings in
  rb.world_ = this;
  rb.slot_ = b.info.slot;
  ApplyBodySettings(b, true);
  // Waits for ApplyBodySettings, which decides whether the body is dynamic and puts it in the
  // world.
  if (b.info.dynamic && !b.wheels.empty()) {
    b.hold = std::make_unique<WheelHold>(*b.body);
    world_->addConstraint(b.hold.get());
  }
  PlaceFollowers(b);
  for (int s : b.wheels)
    if (colliders_[s].c) colliders_[s].c->SetAttachedRigidbody(&rb, ColliderBodyKey{});
}

// Compares the component's settings with the copies cached in the record and writes the groups
// that differ, so a call with nothing changed costs little. With force set, every group is
// written. Bad values are refused or replaced here, before they can reach the solver.
void PhysicsWorld::ApplyBodySettings(BodyRec& b, bool force) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const int layer = std::clamp(rb.gameObject().layer, 0, 31);
  const auto constraints = static_cast<std::uint32_t>(rb.constraints);
  bool readd = force || !b.inWorld;
  bool gravityDirty = force;
  if (force || rb.mass != b.mass || rb.isKinematic != b.kinematic || layer != b.layer) {
    if (rb.mass != b.mass && !(rb.mass > 0 && std::isfinite(rb.mass)))
      Warn(rb, "mass " + std::to_string(rb.mass) + " is not a positive number; the body is static");
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.layer = layer;
    b.info.layer = layer;
    b.isStatic = !rb.isKinematic && !(rb.mass > 0 && std::isfinite(rb.mass));
    // Both flags are cleared first, so a body that turns from kinematic to dynamic does not keep
    // its old kind.
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      // A kinematic body is moved from outside the solver, so it must not fall asleep between
      // moves.
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.isStatic) {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      b.shape->calculateLocalInertia(rb.mass, inertia);
      body.setMassProps(rb.mass, inertia);
      body.forceActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      // Swept motion for bodies that move more than half their thickness in a step, so a
      // fast crate, a thrown part or a car does not pass through a thin deck or a wall.
      // Bullet sweeps convex shapes; the world sweeps the others (a car's compound) itself.
      btVector3 lo, hi;
      // The box is taken in the body's own frame. Half extents of (1, 0.05, 0.5) give thin = 0.05,
      // so sweeping starts at 0.05 of motion per step with a sphere of radius 0.04. The floor of
      // 0.01 keeps a nearly flat shape from giving a zero threshold, which would turn Bullet's
      // sweep off.
      b.shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      const float thin = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
      const bool swept = !b.info.shapeless && rb.collisionDetectionMode == CollisionDetectionMode::Continuous;
      body.setCcdMotionThreshold(swept && b.shape->isConvex() ? thin : 0.0f);
      body.setCcdSweptSphereRadius(0.8f * thin);
      b.sweepRadius = swept && !b.shape->isConvex() ? 0.8f * thin : 0.0f;
      // The box of a compound need not be centred on the centre of mass, so the world's own sweep
      // needs this offset.
      b.sweepCenter = (lo + hi) * 0.5f;
    }
    // Written after setMassProps, which marks a body of zero mass as static by itself. This
    // restores the flags worked out above, so a kinematic body is not left static too.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    b.info.mover = !b.isStatic;
    b.info.dynamic = !b.isStatic && !rb.isKinematic;
    readd = true;
    gravityDirty = true;
  }
  if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    if (!(std::isfinite(rb.drag) && rb.drag >= 0)) {
      Warn(rb, "refused drag " + std::to_string(rb.drag));
      // Goes back to the last accepted value, so a drag of NaN after 0.3 becomes 0.3 again and the
      // linear side counts as unchanged. A negative cached value means none has been accepted yet.
      rb.drag = b.drag >= 0 ? b.drag : 0;
    }
    if (!(std::isfinite(rb.angularDrag) && rb.angularDrag >= 0)) {
      Warn(rb, "refused angularDrag " + std::to_string(rb.angularDrag));
      rb.angularDrag = b.angularDrag >= 0 ? b.angularDrag : 0.05f;
    }
    // A car changes its drag every step and its angular drag hardly ever: the side that did
    // not change keeps what Bullet holds (already within its range), sparing a power.
    const bool linear = force || rb.drag != b.drag, angular = force || rb.angularDrag != b.angularDrag;
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    body.setDamping(linear ? BulletDamping(rb.drag, lastDt_) : body.getLinearDamping(),
                    angular ? BulletDamping(rb.angularDrag, lastDt_) : body.getAngularDamping());
  }
  if (force || constraints != b.constraints) {
    b.constraints = constraints;
    const auto f = [&](RigidbodyConstraints c) { return HasFlag(rb.constraints, c) ? 0.0f : 1.0f; };
    const btVector3 lin(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                        f(RigidbodyConstraints::FreezePositionZ));
    const btVector3 ang(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                        f(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // The factors hold back later changes but not motion the body already has. With Y frozen, a
    // velocity of (3, 2, 1) becomes (3, 0, 1) at once.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
  }
  if (rb.useGravity != b.useGravity) gravityDirty = true;
  if (readd) {
    // Bullet takes the collision group and mask when a body is added, so a new layer or kind means
    // taking it out and adding it again. Layer 3 gives group bit 8, and the layer's row is the
    // mask of layers it meets.
    if (b.inWorld) world_->removeRigidBody(&body);
    // Without this flag addRigidBody would give the body the world's gravity, overriding
    // useGravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body, 1 << layer, static_cast<int>(layerRows_[static_cast<std::size_t>(layer)]));
    b.inWorld = true;
    gravityDirty = true;
  }
  if (gravityDirty) {
    b.useGravity = rb.useGravity;
    // Bullet stores gravity as a force computed from the current mass, so this has to come after
    // setMassProps and be repeated when the mass changes.
    body.setGravity(rb.useGravity ? gravity_ : btVector3(0, 0, 0));
  }
  if (!std::isfinite(rb.maxAngularVelocity) || rb.maxAngularVelocity < 0) {
    Warn(rb, "refused maxAngularVelocity " + std::to_string(rb.maxAngularVelocity));
    rb.maxAngularVelocity = 7.0f;
  }
}

// Derives each follower's pose from the Bullet body and not from the scene, so it has to run again
// whenever the body's transform is set.
void PhysicsWorld::PlaceFollowers(BodyRec& b) {
  if (b.followers.empty() || !b.body) return;
  const btTransform& t = b.body->getWorldTransform();
  for (int s : b.followers) {
    ColliderRec& r = colliders_[s];
    if (!r.object) continue;
    r.object->setWorldTransform(t * r.local);
    // An object without a broadphase handle is not in the world yet and has no box to refresh.
    if (r.object->getBroadphaseHandle()) world_->updateSingleAabb(r.object.get());
  }
}

void PhysicsWorld::PlaceObjectFromEngine(ColliderRec& r) {
  if (!r.object || !r.c) return;
  const GameObject& o = r.c->gameObject();
  const Vector3 p = o.TransformPoint(r.built.center);
  // A character's shape stays upright however its object is turned.
  const Quaternion q = r.mode == Mode::Character ? Quaternion::identity() : o.rotation();
  // A NaN or infinite pose would spoil the broadphase boxes, so the object stays where it was.
  if (!FiniteV(p) || !FiniteQ(q)) {
    Warn(*r.c, "refused a non-finite pose " + Describe(p));
    return;
  }
  r.object->setWorldTransform(btTransform(Bt(q.normalized()), Bt(p)));
  if (r.object->getBroadphaseHandle()) world_->updateSingleAabb(r.object.get());
  if (r.mode == Mode::Static) StaticsChanged();
}

void PhysicsWorld::PlaceBodyFromEngine(BodyRec& b) {
  if (!b.body || !b.rb) return;
  GameObject& o = b.rb->gameObject();
  const Vector3 p = o.position();
  const Quaternion q = o.rotation();
  if (!FiniteV(p) || !FiniteQ(q)) {
    Warn(*b.rb, "refused a non-finite position " + Describe(p));
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion bq = Vg(t.getRotation());
    // Undoes BodyTransformFromEngine to put the scene back on the last good pose: a Bullet origin
    // of (10, 0.5, 0) with com (0, 0.5, 0) and no rotation gives (10, 0, 0).
    o.SetPoseFromModule(Vg(t.getOrigin()) - bq * b.com, bq);
    return;
  }
  // Put somewhere by code: it and whatever rides it leave the ride.
  Unride(b);
  UnrideAllOn(b.info.slot);
  const btTransform t = BodyTransformFromEngine(b);
  b.body->setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the gap between these two transforms. Setting
  // both keeps a teleport from looking like a very fast move.
  b.body->setInterpolationWorldTransform(t);
  if (b.info.dynamic) b.body->activate(true);
  if (b.body->getBroadphaseHandle()) world_->updateSingleAabb(b.body.get());
  PlaceFollowers(b);
}

void PhysicsWorld::Teleported(GameObject& o) {
  if (slots_.empty() || !world_) return;
  TeleportTree(o, o);
}

// Walks down from the moved object. The root stays the same through the recursion while at is the
// object being visited. Components without a slot are skipped, and the component's type tells
// whether the slot indexes bodies_ or colliders_.
void PhysicsWorld::TeleportTree(GameObject& root, GameObject& at) {
  for (const auto& comp : at.components()) {
    const auto it = slots_.find(comp.get());
    if (it == slots_.end()) continue;
    if (dynamic_cast<Rigidbody*>(comp.get())) {
      BodyRec& b = bodies_[it->second];
      if (b.inWorld) PlaceBodyFromEngine(b);
    } else if (dynamic_cast<Collider*>(comp.get())) {
      ColliderRec& r = colliders_[it->second];
      if (r.mode == Mode::Static || r.mode == Mode::Character) {
        PlaceObjectFromEngine(r);
      } else if (r.mode == Mode::Merged) {
        // A static piece that moves once may move again: out of its batch for good.
        r.ownObject = true;
        MarkDirty(*r.c);
      } else if ((r.mode == Mode::Child || r.mode == Mode::Follower) && r.body >= 0) {
        // Moved relative to its body unless the body moved with it.
        const GameObject* bodyObject = &bodies_[r.body].rb->gameObject();
        bool bodyMoved = false;
        for (const GameObject* p = &root; p; p = p->parent())
          if (p == bodyObject) bodyMoved = true;
        if (!bodyMoved) MarkDirty(*r.c);
      }
    }
  }
  for (GameObject* child : at.children()) TeleportTree(root, *child);
}

// ---- bodies by slot ----------------------------------------------------------------------------

void PhysicsWorld::SetVelocity(int slot, Vector3 v) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  Unride(b);  // moved by code: the solver takes it back
  b.body->setLinearVelocity(Bt(v) * b.body->getLinearFactor());
  b.body->activate(true);
  b.rb->velocity_ = Vg(b.body->getLinearVelocity());
}

void PhysicsWorld::SetAngularVelocity(int slot, Vector3 w) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  Unride(b);  // moved by code: the solver takes it back
  b.body->setAngularVelocity(Bt(w) * b.body->getAngularFactor());
  b.body->activate(true);
  b.rb->angularVelocity_ = Vg(b.body->getAngularVelocity());
}

// Force and Acceleration build up in Bullet until the next step, while the two impulse modes
// change the velocity immediately. That is why the component's velocities are refreshed in the
// impulse branch alone.
void PhysicsWorld::ApplyForce(int slot, Vector3 force, Vector3 worldPoint, bool atPoint, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  Unride(b);  // moved by code: the solver takes it back
  btRigidBody& body = *b.body;
  btVector3 f = Bt(force);
  // Bullet expects mass-dependent amounts: an acceleration of 2 on a mass of 1200 becomes a force
  // of 2400.
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b.rb->mass;
  // The lever arm runs from the centre of mass, which is the Bullet origin, so a point off that
  // centre also turns the body.
  const btVector3 rel = atPoint ? Bt(worldPoint) - body.getWorldTransform().getOrigin() : btVector3(0, 0, 0);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    if (atPoint)
      body.applyForce(f, rel);
    else
      body.applyCentralForce(f);
  } else {
    if (atPoint)
      body.applyImpulse(f, rel);
    else
      body.applyCentralImpulse(f);
    b.rb->velocity_ = Vg(body.getLinearVelocity());
    b.rb->angularVelocity_ = Vg(body.getAngularVelocity());
  }
  body.activate(true);
}

void PhysicsWorld::ApplyTorque(int slot, Vector3 torque, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  Unride(b);  // moved by code: the solver takes it back
  btRigidBody& body = *b.body;
  btVector3 t = Bt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Angular acceleration or velocity change: scale by the world inertia tensor.
    const btVector3 local = body.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 l = basis.transpose() * t;
    l = btVector3(local.x() > 0 ? l.x() / local.x() : 0, local.y() > 0 ? l.y() / local.y() : 0,
                  local.z() > 0 ? l.z() / local.z() : 0);
    t = basis * l;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body.applyTorque(t);
  } else {
    body.applyTorqueImpulse(t);
    b.rb->angularVelocity_ = Vg(body.getAngularVelocity());
  }
  body.activate(true);
}

// Finds the point to push, weakens the push with distance and hands it to ApplyForce, which deals
// with the mode and with the spin from an off-centre hit. A radius of zero or less means no limit
// and no weakening.
void PhysicsWorld::Explode(int slot, float force, Vector3 centre, float radius, float upwards, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  Unride(b);  // moved by code: the solver takes it back
  btRigidBody& body = *b.body;
  const btTransform& t = body.getWorldTransform();
  // The point of the body's shapes nearest the centre; the centre of mass when inside.
  btVector3 best = t.getOrigin();
  float bestDist = (Bt(centre) - best).length();
  bool inside = false;
  for (int s : b.children) {
    const ColliderRec& r = colliders_[s];
    if (!r.bt) continue;
    const btTransform world = t * r.local;
    const btVector3 local = world.invXform(Bt(centre));
    btVector3 closest = local;
    bool in = false;
    if (r.shape == Shape::Box) {
      // Clamping to the half extents gives the nearest point of the box. With half extents of 1, a
      // local point (3, 0.5, 0) becomes (1, 0.5, 0), and a point that clamping leaves unchanged
      // lies inside.
      const btVector3 h = static_cast<const btBoxShape&>(*r.bt).getHalfExtentsWithMargin();
      closest = btVector3(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                          std::clamp(local.z(), -h.z(), h.z()));
      in = closest == local;
    } else if (r.shape == Shape::Sphere) {
      const float rad = static_cast<const btSphereShape&>(*r.bt).getRadius();
      in = local.length() <= rad;
      if (!in) closest = local.normalized() * rad;
    } else if (r.shape == Shape::Capsule) {
      const auto& c = static_cast<const btCapsuleShape&>(*r.bt);
      const int axis = c.getUpAxis();
      btVector3 seg(0, 0, 0);
      // Nearest point on the capsule's inner segment. The radius is then applied around it as for
      // a sphere.
      seg[axis] = std::clamp(local[axis], -c.getHalfHeight(), c.getHalfHeight());
      const btVector3 off = local - seg;
      in = off.length() <= c.getRadius();
      if (!in) closest = seg + off.normalized() * c.getRadius();
    }
    if (in) {
      inside = true;
      break;
    }
    const btVector3 w = world * closest;
    const float d = (w - Bt(centre)).length();
    if (d < bestDist) bestDist = d, best = w;
  }
  if (inside) best = t.getOrigin(), bestDist = 0;
  if (radius > 0 && bestDist > radius) return;
  // With the centre at the origin, the nearest point at (3, 0, 0), radius 6, upwards 4 and force
  // 100, the scale is 0.5. The direction from (0, -4, 0) is (0.6, 0.8, 0), so the push is (30, 40,
  // 0).
  const float scale = radius > 0 ? 1.0f - bestDist / radius : 1.0f;
  const btVector3 apparent = Bt(centre) - btVector3(0, upwards, 0);
  btVector3 dir = best - apparent;
  // When the two points coincide there is no direction to normalize, so the push goes straight up.
  dir = dir.length2() > 1e-12f ? dir.normalized() : btVector3(0, 1, 0);
  const Vector3 push = Vg(dir * (force * scale));
  ApplyForce(slot, push, Vg(best), true, mode);
}

// Static and kinematic bodies, and those out of the world, report false: sleep is a state of
// dynamic bodies here.
bool PhysicsWorld::IsSleeping(int slot) const {
  const BodyRec& b = bodies_[slot];
  return b.inWorld && b.info.dynamic && !b.body->isActive();
}

void PhysicsWorld::WakeUp(int slot) {
  BodyRec& b = bodies_[slot];
  Unride(b);
  if (b.inWorld && b.info.dynamic) b.body->activate(true);
}

// Every part's offset is measured from the centre of mass, so a new centre needs a full rebuild
// and not just a changed setting.
void PhysicsWorld::CenterOfMassChanged(int slot) {
  if (bodies_[slot].rb) MarkDirty(*bodies_[slot].rb);
}

}  // namespace vg
