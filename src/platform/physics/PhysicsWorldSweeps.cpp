// The physics world's swept motion for compound bodies (a car), which Bullet's own swept
// motion leaves out: a body that moved through a surface within one step (further than its
// thickness allows) is put back where a sphere along its path first met it.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/physics/BulletMath.h"

namespace vg {

// Closest solid hit that the sweep runs into; its own body, triggers and hits it starts in
// or moves away from are skipped.
struct PhysicsWorld::SolidSweep : btCollisionWorld::ClosestConvexResultCallback {
  SolidSweep(const btVector3& from, const btVector3& to, int self)
      : ClosestConvexResultCallback(from, to), direction((to - from).normalized()), self(self) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    return info && !(info->body >= 0 && info->body == self);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (r.m_hitFraction <= 0 || n.dot(direction) > -1e-3f) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, true);
  }
  btVector3 direction;
  int self;
};

void PhysicsWorld::SweepFastBodies() {
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (b.sweepRadius <= 0 || !b.info.dynamic || !b.body) continue;
    btRigidBody& body = *b.body;
    btTransform t = body.getWorldTransform();
    const btVector3 to = t * b.sweepCenter;
    const btVector3 motion = to - b.preSweep;
    const float length = motion.length();
    if (length <= b.sweepRadius / 0.8f) continue;
    btSphereShape sphere(b.sweepRadius);
    SolidSweep hit(b.preSweep, to, slot);
    world_->convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), b.preSweep),
                            btTransform(btQuaternion::getIdentity(), to), hit);
    if (!hit.hasHit()) continue;
    // Only a step whose centre ends behind the surface passed through it; one that ends in
    // front (a car running onto a ramp, a hard landing) is the contacts' and wheels' to resolve.
    const btVector3 n = hit.m_hitNormalWorld.normalized();
    if ((hit.m_hitPointWorld - to).dot(n) <= 0) continue;
    // Back to where the sphere touched, the motion into the surface taken off the velocity.
    const float stop = std::max(0.0f, hit.m_closestHitFraction - 0.01f / length);
    t.setOrigin(t.getOrigin() - motion * (1 - stop));
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    const btVector3 v = body.getLinearVelocity();
    const float into = v.dot(n);
    if (into < 0) body.setLinearVelocity(v - n * into);
    if (body.getBroadphaseHandle()) world_->updateSingleAabb(&body);
  }
}

}  // namespace vg
