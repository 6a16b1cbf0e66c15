// A shape against a batch of merged static pieces (a compound with a tree of its children).
// Bullet's compound algorithm keeps a slot for every child, walks all of them twice a step
// and walks the tree from its root, so a car beside a batch of hundreds of pieces paid for
// every piece. This one keeps the pieces near the shape from one walk of the tree until the
// shape leaves that neighbourhood, and pairs only with the children in touch. It does the
// same work in the same order as Bullet's (children met in tree order, child pairs made in
// that order and dropped in child order), so contacts and manifolds are exactly as they
// were. Internal to platform/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include "platform/physics/CompoundPairs.h"

namespace vg {

class MergedStaticContacts : public btActivatingCollisionAlgorithm {
 public:
  MergedStaticContacts(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                       const btCollisionObjectWrapper* b, bool swapped, CompoundScratch& scratch);
  ~MergedStaticContacts() override;
  MergedStaticContacts(const MergedStaticContacts&) = delete;
  MergedStaticContacts& operator=(const MergedStaticContacts&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override;

 private:
  struct Child {
    int index;
    btCollisionAlgorithm* algorithm;
  };
  class Leaves;
  // How far around the shape's box the kept pieces reach: a car at speed walks the tree
  // again every few steps rather than every step.
  static constexpr btScalar kReach = 2;
  static constexpr int kInline = 8;  // kept pieces and pairs held without an allocation

  void RemoveAll();
  void Gather(const btDbvt& tree, const btDbvtVolume& bounds);
  void Touch(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* other, const btVector3& otherMin,
             const btVector3& otherMax, int index, const btDispatcherInfo& info, btManifoldResult* result);

  CompoundScratch& scratch_;
  btPersistentManifold* shared_;
  bool swapped_;
  int revision_;
  btAlignedObjectArray<Child> children_;  // the child pairs, ascending child index
  btAlignedObjectArray<const btDbvtNode*> near_;  // leaves meeting `nearBounds_`, in tree order
  btDbvtVolume nearBounds_;
  bool nearKnown_ = false;
  Child inlineChildren_[kInline];
  const btDbvtNode* inlineNear_[kInline];
};

}  // namespace vg
