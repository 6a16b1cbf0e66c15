// Bullet's dynamics world with one step it does for nothing here left out: before the step's
// collision detection Bullet predicts the motion of every moving body to look for fast ones,
// though only bodies with a swept-motion threshold can use it (the others are cars, whose
// compound shapes the physics world sweeps itself). This one predicts only those, in the same
// order, so the predictive contacts, and the simulation, are exactly Bullet's. Internal to
// platform/physics.
#pragma once

#include <btBulletDynamicsCommon.h>

namespace vg {

class LeanDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  // Bullet's own step while `enabled` is false (for comparison).
  LeanDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                    btCollisionConfiguration* config, const bool& enabled)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), enabled_(enabled) {}

 protected:
  void createPredictiveContacts(btScalar timeStep) override;

 private:
  const bool& enabled_;
  btAlignedObjectArray<btRigidBody*> swept_;  // this step's bodies with a threshold
};

}  // namespace vg
