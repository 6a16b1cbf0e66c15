// Sphere against box where either side is a trigger: Bullet's exact sphere-box test instead
// of its general convex one, whose penetration search runs every step while a sphere rests in
// a box (a car wheel's water feeler in the deck it drives on). Solid pairs keep the general
// algorithm. Internal to platform/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

namespace vg {

class TriggerSphereBox : public btCollisionAlgorithmCreateFunc {
 public:
  // `boxFirst`: registered for (box, sphere) pairs rather than (sphere, box).
  TriggerSphereBox(btCollisionAlgorithmCreateFunc* solidPairs, bool boxFirst);
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;

 private:
  btCollisionAlgorithmCreateFunc* solid_;
  btSphereBoxCollisionAlgorithm::CreateFunc exact_;
};

}  // namespace vg
