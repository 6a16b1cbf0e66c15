// A body's parts (a compound without a tree: a car's offset shell, a truck's bed) against
// another shape. It does what Bullet's compound algorithm does for such a compound, child
// by child in the same order with the same pairs made and dropped, but poses each part and
// takes each box once a step where Bullet does it twice, and keeps its pairs without an
// allocation for a handful of parts. Against a trigger box, with parts that are boxes, each
// part's pair would be an overlap test that clears its point before every test: it keeps just
// the parts' manifolds, made and let go when the pairs' would be, and runs the test itself.
// Internal to platform/physics.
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
  void Overlaps(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* other,
                const btDispatcherInfo& info, btManifoldResult& result);

  CompoundScratch& scratch_;
  btPersistentManifold* shared_;
  bool swapped_;
  int revision_;
  // Against a trigger box: `overlaps_` holds one manifold per part (null while apart) and
  // `children_` stays empty.
  bool triggers_ = false;
  btAlignedObjectArray<btCollisionAlgorithm*> children_;  // one per part, null while apart
  btAlignedObjectArray<btPersistentManifold*> overlaps_;
  btCollisionAlgorithm* inline_[kInline];
  btPersistentManifold* inlineOverlaps_[kInline];
};

}  // namespace vg
