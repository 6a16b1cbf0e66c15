// The choice, per pair, between the world's compound algorithms and Bullet's.
#include "platform/physics/CompoundPairs.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <new>

#include "platform/physics/BodyCompoundContacts.h"
#include "platform/physics/MergedStaticContacts.h"

namespace vg {
namespace {

// The cast is unchecked, so ask this only of a side known to hold a compound.
bool HasTree(const btCollisionObjectWrapper* w) {
  return static_cast<const btCompoundShape*>(w->getCollisionShape())->getDynamicAabbTree() != nullptr;
}

}  // namespace

void RefreshChildContacts(btCollisionAlgorithm& child, btManifoldArray& manifolds, btManifoldResult& result) {
  // getAllContactManifolds appends, so the shared list must start empty or another pair's
  // manifolds would be refreshed here too.
  manifolds.resize(0);
  child.getAllContactManifolds(manifolds);
  for (int m = 0; m < manifolds.size(); ++m) {
    if (!manifolds[m]->getNumContacts()) continue;
    result.setPersistentManifold(manifolds[m]);
    result.refreshContactPoints();
    result.setPersistentManifold(nullptr);
  }
  // Leaves no pointers in the shared list to manifolds that may be freed along with their pair.
  manifolds.resize(0);
}

bool ChildPairsRefreshThemselves(const btCollisionObjectWrapper* other, const btManifoldResult& result) {
  // With a callback set, a child can be turned away before its pair runs, so the pair can't be
  // relied on to refresh its contacts.
  return result.m_closestPointDistanceThreshold == 0 && !gCompoundChildShapePairCallback &&
         other->getCollisionShape()->isCompound();
}

void ProcessChildPair(btCollisionAlgorithm& pair, const btCollisionObjectWrapper* compoundWrap,
                      const btCollisionObjectWrapper& childWrap, const btCollisionObjectWrapper* other, int index,
                      const btDispatcherInfo& info, btManifoldResult& result) {
  // The child goes first and `other` second even when the compound is the result's second body;
  // AsChild sorts out which side the contacts belong to.
  AsChild(compoundWrap, childWrap, index, result, [&] { pair.processCollision(&childWrap, other, info, &result); });
}

void FreeChildPair(btDispatcher& dispatcher, btCollisionAlgorithm* pair) {
  // The pair was built in memory from the dispatcher, so it is destroyed by hand before that
  // memory goes back; plain delete would not fit.
  pair->~btCollisionAlgorithm();
  dispatcher.freeCollisionAlgorithm(pair);
}

int CompoundPairs::LargestAlgorithm() {
  return static_cast<int>(std::max(sizeof(MergedStaticContacts), sizeof(BodyCompoundContacts)));
}

btCollisionAlgorithm* CompoundPairs::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                              const btCollisionObjectWrapper* a,
                                                              const btCollisionObjectWrapper* b) {
  // The switch is read at each creation: flipping it leaves existing pairs on the algorithm they
  // were made with.
  if (!enabled_) return general_->CreateCollisionAlgorithm(ci, a, b);
  // Bullet walks the first compound of two, and pairs two compounds with trees its own way.
  const bool swapped = side_ == Compound::Second;
  const btCollisionObjectWrapper* walked = swapped ? b : a;
  // Only a pair of two trees goes to Bullet here. With Both, a treeless `a` and a `b` with a tree,
  // `a` is still the one walked, so BodyCompoundContacts is chosen below.
  if (side_ == Compound::Both && HasTree(a) && HasTree(b)) return general_->CreateCollisionAlgorithm(ci, a, b);
  if (HasTree(walked)) {
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(MergedStaticContacts));
    return new (memory) MergedStaticContacts(ci, a, b, swapped, scratch_);
  }
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(BodyCompoundContacts));
  return new (memory) BodyCompoundContacts(ci, a, b, swapped, scratch_);
}

}  // namespace vg
