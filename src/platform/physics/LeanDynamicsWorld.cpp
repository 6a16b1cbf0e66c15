// Predictive contacts for the bodies that can have them.
#include "platform/physics/LeanDynamicsWorld.h"

namespace vg {

void LeanDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  if (!enabled_) {
    btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    return;
  }
  releasePredictiveContacts();
  // Bullet marks every moving body's hit fraction and sweeps those whose predicted motion
  // passes their threshold; a body without a threshold is never swept.
  swept_.resize(0);
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    body->setHitFraction(1.f);
    if (getDispatchInfo().m_useContinuous && body->getCcdSquareMotionThreshold() != 0) swept_.push_back(body);
  }
  if (swept_.size() > 0) createPredictiveContactsInternal(&swept_[0], swept_.size(), timeStep);
}

}  // namespace vg
