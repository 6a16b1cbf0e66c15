// The physics world's joints: a configurable joint becomes a six-axis Bullet constraint
// between its body and the connected one (or the world).
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"

namespace vg {

// ---- joints ----------------------------------------------------------------------------------

void PhysicsWorld::RemoveJoint(JointRec& j) {
  if (j.constraint) {
    // Bullet's world keeps only a raw pointer while the record owns the constraint, so it must be
    // taken out of the world before it is freed.
    if (world_) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.bodyA = j.bodyB = -1;
}

// Brings the constraint in line with the joint's present state: removes it when either end is
// unusable, keeps it when the bodies are unchanged, and otherwise builds it anew.
void PhysicsWorld::UpdateJoint(JointRec& j) {
  ConfigurableJoint* joint = j.joint;
  int a = -1, b = -1;
  bool live = joint && joint->isActiveAndEnabled();
  if (live) {
    Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
    a = own ? SlotOf(*own) : -1;
    live = a >= 0 && bodies_[a].inWorld;
    if (Rigidbody* other = joint->connectedBody.get()) {
      b = SlotOf(*other);
      // A connected body that is set but unusable, or is the joint's own, disables the joint. Only
      // an unset one leaves b at -1, which ties the joint to the world.
      live = live && b >= 0 && bodies_[b].inWorld && b != a;
    }
  }
  if (!live) {
    RemoveJoint(j);
    return;
  }
  // Anchor, limits and motions are read only when a constraint is built, so changing them alone
  // has no effect here.
  if (j.constraint && j.bodyA == a && j.bodyB == b) return;
  RemoveJoint(j);
  BodyRec& A = bodies_[a];
  const GameObject& o = joint->gameObject();
  const btVector3 pivot = Bt(o.TransformPoint(joint->anchor));
  const btTransform world(Bt(o.rotation()), pivot);
  // The joint's frame is expressed in the body's space, making the present pose the zero of every
  // axis. An unrotated body at height 1 with its pivot at height 3 gets an offset of 2.
  const btTransform frameA = A.body->getWorldTransform().inverse() * world;
  std::unique_ptr<btGeneric6DofSpring2Constraint> c;
  // Yaw (y) must not be the middle Euler axis, which is limited to ±90°: order y, x, z.
  if (b >= 0) {
    const btTransform frameB = bodies_[b].body->getWorldTransform().inverse() * world;
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, *bodies_[b].body, frameA, frameB, RO_YXZ);
  } else {
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, frameA, RO_YXZ);
  }
  // Bullet locks an axis when lo equals hi and frees it when lo exceeds hi. The sign of the range
  // is ignored: -0.5 still gives -0.5 to 0.5.
  const auto limit = [](ConfigurableJointMotion m, float range, float& lo, float& hi) {
    switch (m) {
      case ConfigurableJointMotion::Locked: lo = hi = 0; break;
      case ConfigurableJointMotion::Limited: lo = -std::fabs(range); hi = std::fabs(range); break;
      case ConfigurableJointMotion::Free: lo = 1; hi = -1; break;
    }
  };
  float lo = 0, hi = 0;
  limit(joint->xMotion, joint->linearLimit, lo, hi);
  c->setLimit(0, lo, hi);
  limit(joint->yMotion, joint->linearLimit, lo, hi);
  c->setLimit(1, lo, hi);
  limit(joint->zMotion, joint->linearLimit, lo, hi);
  c->setLimit(2, lo, hi);
  // Axes 3 to 5 are rotations and take radians, so a limit of 90 degrees becomes about ±1.571.
  limit(joint->angularXMotion, joint->angularXLimit * kDegToRad, lo, hi);
  c->setLimit(3, lo, hi);
  limit(joint->angularYMotion, joint->angularYLimit * kDegToRad, lo, hi);
  c->setLimit(4, lo, hi);
  limit(joint->angularZMotion, joint->angularZLimit * kDegToRad, lo, hi);
  c->setLimit(5, lo, hi);
  // The true flag turns off collisions between the two linked bodies.
  world_->addConstraint(c.get(), true);
  j.constraint = std::move(c);
  j.bodyA = a;
  j.bodyB = b;
}

}  // namespace vg
