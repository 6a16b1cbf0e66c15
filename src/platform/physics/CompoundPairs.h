// Picks the algorithm for a pair with a compound: the world's own in place of Bullet's
// compound algorithm, which keeps a slot per child and walks every child of the compound
// twice a step (see MergedStaticContacts for a batch of merged pieces, BodyCompoundContacts
// for a body's parts). Both do Bullet's work in Bullet's order, so the simulation is the same
// as with Bullet's own; two compounds with trees keep Bullet's pair-cached algorithm.
// Internal to platform/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <btBulletDynamicsCommon.h>

namespace vg {

// Steps both of the world's compound algorithms take, as Bullet's compound algorithm does.
// A child pair's kept contacts follow their bodies (before the step's new contacts).
void RefreshChildContacts(btCollisionAlgorithm& child, btManifoldArray& scratch, btManifoldResult& result);
// Whether the child pairs against `other` refresh their own kept contacts before anything reads
// them, so that a refresh by the compound's algorithm beforehand only repeats theirs: a pair
// with a compound is a compound algorithm, which does that first, and a child left out of the
// step's tests lets go of its pair in the same step (without a closest-points reach the two
// tests are one).
bool ChildPairsRefreshThemselves(const btCollisionObjectWrapper* other, const btManifoldResult& result);
// Runs `run()` with the child standing in for the compound on its side of `result`, so that
// the contacts it adds name the child through its index.
template <class Run>
void AsChild(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper& childWrap, int index,
             btManifoldResult& result, Run&& run) {
  const bool first = result.getBody0Internal() == compoundWrap->getCollisionObject();
  const btCollisionObjectWrapper* saved = first ? result.getBody0Wrap() : result.getBody1Wrap();
  if (first) {
    result.setBody0Wrap(&childWrap);
    result.setShapeIdentifiersA(-1, index);
  } else {
    result.setBody1Wrap(&childWrap);
    result.setShapeIdentifiersB(-1, index);
  }
  run();
  if (first)
    result.setBody0Wrap(saved);
  else
    result.setBody1Wrap(saved);
}
// Runs a child pair with the child standing in for the compound (see AsChild).
void ProcessChildPair(btCollisionAlgorithm& pair, const btCollisionObjectWrapper* compoundWrap,
                      const btCollisionObjectWrapper& childWrap, const btCollisionObjectWrapper* other, int index,
                      const btDispatcherInfo& info, btManifoldResult& result);
// Destroys a child pair and gives its memory back to the dispatcher that made it.
void FreeChildPair(btDispatcher& dispatcher, btCollisionAlgorithm* pair);

// Scratch shared by every compound pair of one world: the tree walk's stack and the list
// of a child pair's manifolds (neither is held while another pair runs).
struct CompoundScratch {
  btNodeStack stack;
  btManifoldArray manifolds;
};

class CompoundPairs : public btCollisionAlgorithmCreateFunc {
 public:
  enum class Compound { First, Second, Both };  // which side of the registered pair
  // `general`: Bullet's own for the pair; used while `enabled` is false.
  CompoundPairs(btCollisionAlgorithmCreateFunc* general, Compound side, CompoundScratch& scratch, const bool& enabled)
      : general_(general), side_(side), scratch_(scratch), enabled_(enabled) {}
  btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                 const btCollisionObjectWrapper* a,
                                                 const btCollisionObjectWrapper* b) override;
  bool Serves(const btCollisionAlgorithmCreateFunc* general, Compound side) const {
    return general_ == general && side_ == side;
  }
  // The pool size one algorithm of ours needs.
  static int LargestAlgorithm();

 private:
  btCollisionAlgorithmCreateFunc* general_;
  Compound side_;
  CompoundScratch& scratch_;
  const bool& enabled_;
};

}  // namespace vg
