// Box against box where either side is a trigger. A trigger pair only asks whether the two
// boxes overlap, so a separating-axis test replaces Bullet's contact generation (clipping up
// to eight points a step into a manifold), and the manifold carries a single point while they
// overlap. Solid box pairs keep Bullet's own algorithm. Internal to platform/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletDynamicsCommon.h>

namespace vg {

class TriggerBoxOverlap : public btActivatingCollisionAlgorithm {
 public:
  TriggerBoxOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                    const btCollisionObjectWrapper* b);
  ~TriggerBoxOverlap() override;
  TriggerBoxOverlap(const TriggerBoxOverlap&) = delete;
  TriggerBoxOverlap& operator=(const TriggerBoxOverlap&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override {
    if (manifold_) manifolds.push_back(manifold_);
  }

  // The test for one pair whose manifold is kept by the caller (made at the first test, as
  // this algorithm makes its own): `manifold` then holds a single point while they overlap.
  static void Test(btDispatcher& dispatcher, btPersistentManifold*& manifold, const btCollisionObjectWrapper* a,
                   const btCollisionObjectWrapper* b, btManifoldResult& result);
  // Whether Bullet's pair of these two objects would be this algorithm for two boxes.
  static bool EitherTrigger(const btCollisionObject* a, const btCollisionObject* b);

  // How deep two boxes (half extents, world poses) overlap along the axis that separates
  // them least; negative when some axis separates them.
  static float Penetration(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b);

  // Chooses per pair: this algorithm when either object is a trigger, else `solid`'s.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(btCollisionAlgorithmCreateFunc* solidPairs) : solid(solidPairs) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;
    btCollisionAlgorithmCreateFunc* solid;
  };

 private:
  btPersistentManifold* manifold_ = nullptr;
};

}  // namespace vg
