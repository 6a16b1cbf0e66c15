// A body's parts (a compound without a tree: a car's offset shell, a truck's bed) against
// another shape. It does what Bullet's compound algorithm does for such a compound, child
// by child in the same order with the same pairs made and dropped, but poses each part and
// takes each box once a step where Bullet does it twice, and keeps its pairs without an
// allocation for a handful of parts. Internal to platform/physics.
#pragma once

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/CompoundPairs.h"

namespace vg {

class BodyCompoundContacts : public btActivatingCollisionAlgorithm {
 public:
  // `swapped`: the compound is body 1.
  BodyCompoundContacts(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                       const btCollisionObjectWrapper* b, bool swapped, CompoundScratch& scratch);
  ~BodyCompoundContacts() override;
  BodyCompoundContacts(const BodyCompoundContacts&) = delete;
  BodyCompoundContacts& operator=(const BodyCompoundContacts&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

 private:
  static constexpr int kInline = 8;  // parts whose pairs and boxes need no allocation

  void PairAll(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b);
  void RemoveAll();

  CompoundScratch& scratch_;
  btPersistentManifold* shared_;
  bool swapped_;
  int revision_;
  btAlignedObjectArray<btCollisionAlgorithm*> children_;  // one per part, null while apart
  btCollisionAlgorithm* inline_[kInline];
};

}  // namespace vg
