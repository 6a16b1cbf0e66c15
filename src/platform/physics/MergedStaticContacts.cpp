// The pair algorithm for a batch of merged static pieces: its steps mirror Bullet's compound
// algorithm one for one, so contacts, manifolds and their order stay exactly as they were.
#include "platform/physics/MergedStaticContacts.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

namespace vg {
namespace {

bool IsIdentity(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return t.getOrigin() == btVector3(0, 0, 0) && m[0] == btVector3(1, 0, 0) && m[1] == btVector3(0, 1, 0) &&
         m[2] == btVector3(0, 0, 1);
}

}  // namespace

// The tree walk's visitor: collects the leaves it meets, in the walk's order.
class MergedStaticContacts::Leaves : public btDbvt::ICollide {
 public:
  explicit Leaves(btAlignedObjectArray<const btDbvtNode*>& into) : into_(into) {}
  void Process(const btDbvtNode* leaf) override { into_.push_back(leaf); }

 private:
  btAlignedObjectArray<const btDbvtNode*>& into_;
};

MergedStaticContacts::MergedStaticContacts(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                           bool swapped, CompoundScratch& scratch)
    : btActivatingCollisionAlgorithm(ci, a, b), scratch_(scratch), shared_(ci.m_manifold), swapped_(swapped) {
  const auto* compound = static_cast<const btCompoundShape*>((swapped ? b : a)->getCollisionShape());
  revision_ = compound->getUpdateRevision();
  children_.initializeFromBuffer(inlineChildren_, 0, kInline);
  near_.initializeFromBuffer(inlineNear_, 0, kInline);
}

MergedStaticContacts::~MergedStaticContacts() { RemoveAll(); }

void MergedStaticContacts::RemoveAll() {
  for (int i = 0; i < children_.size(); ++i) FreeChildPair(*m_dispatcher, children_[i].algorithm);
  children_.resize(0);
}

void MergedStaticContacts::getAllContactManifolds(btManifoldArray& manifolds) {
  for (int i = 0; i < children_.size(); ++i) children_[i].algorithm->getAllContactManifolds(manifolds);
}

void MergedStaticContacts::Touch(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* other,
                                 const btVector3& min1, const btVector3& max1, int index, const btDispatcherInfo& info,
                                 btManifoldResult* result) {
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  const btCollisionShape* childShape = compound->getChildShape(index);
  if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape))
    return;
  const btTransform& childTrans = compound->getChildTransform(index);
  const btTransform childWorld = compoundWrap->getWorldTransform() * childTrans;
  btVector3 min0, max0;
  childShape->getAabb(childWorld, min0, max0);
  const btScalar reach = result->m_closestPointDistanceThreshold;
  min0 -= btVector3(reach, reach, reach);
  max0 += btVector3(reach, reach, reach);
  if (!TestAabbAgainstAabb2(min0, max0, min1, max1)) return;

  btTransform preTransform = childTrans;
  if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
  btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(), childWorld,
                                     preTransform, -1, index);
  btCollisionAlgorithm* algorithm = nullptr;
  const bool once = reach > 0;  // a closest-points query: a pair for this call alone
  if (once) {
    algorithm = m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  } else {
    int at = 0;
    while (at < children_.size() && children_[at].index < index) ++at;
    if (at < children_.size() && children_[at].index == index) {
      algorithm = children_[at].algorithm;
    } else {
      algorithm = m_dispatcher->findAlgorithm(&childWrap, other, shared_, BT_CONTACT_POINT_ALGORITHMS);
      children_.push_back(Child{index, algorithm});
      for (int i = children_.size() - 1; i > at; --i) children_[i] = children_[i - 1];
      children_[at] = Child{index, algorithm};
    }
  }
  ProcessChildPair(*algorithm, compoundWrap, childWrap, other, index, info, *result);
  if (once) FreeChildPair(*m_dispatcher, algorithm);
}

void MergedStaticContacts::Gather(const btDbvt& tree, const btDbvtVolume& bounds) {
  near_.resize(0);
  nearBounds_ = bounds;
  nearKnown_ = true;
  Leaves leaves(near_);
  tree.collideTVNoStackAlloc(tree.m_root, bounds, scratch_.stack, leaves);
}

void MergedStaticContacts::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
  const btCollisionObjectWrapper* compoundWrap = swapped_ ? b : a;
  const btCollisionObjectWrapper* other = swapped_ ? a : b;
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  if (compound->getUpdateRevision() != revision_) {
    // Pieces came or went and the tree was rebuilt: child indices and leaves mean others now.
    // (A batch's tree changes only with its children, and each change counts in the revision.)
    RemoveAll();
    nearKnown_ = false;
    revision_ = compound->getUpdateRevision();
  }
  if (compound->getNumChildShapes() == 0) return;

  // Contacts kept from the step before follow their bodies first. At the origin a child's box
  // in the tree is the box its own test and its release use, so a kept child left out of the
  // walk is let go of too.
  const btTransform& compoundPose = compoundWrap->getWorldTransform();
  const bool atOrigin = IsIdentity(compoundPose);
  if (!(atOrigin && ChildPairsRefreshThemselves(other, *result)))
    for (int i = 0; i < children_.size(); ++i)
      RefreshChildContacts(*children_[i].algorithm, scratch_.manifolds, *result);

  // The children whose boxes in the tree meet the other shape's, in the order a walk of the
  // tree meets them: every such leaf lies among those kept for a box around this one.
  // A batch stands at the origin: there the other shape's pose in its frame is its own
  // (the same numbers Bullet's inverse-and-product gives, save the sign of a zero).
  btVector3 otherMin, otherMax;  // the other shape's box in the world, for each child's test
  other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
  btVector3 lo = otherMin, hi = otherMax;
  if (!atOrigin)
    other->getCollisionShape()->getAabb(compoundPose.inverse() * other->getWorldTransform(), lo, hi);
  const btScalar reach = result->m_closestPointDistanceThreshold;
  lo -= btVector3(reach, reach, reach);
  hi += btVector3(reach, reach, reach);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
  if (!nearKnown_ || !nearBounds_.Contain(bounds)) {
    const btVector3 around(kReach, kReach, kReach);
    Gather(*compound->getDynamicAabbTree(), btDbvtVolume::FromMM(lo - around, hi + around));
  }
  for (int i = 0; i < near_.size(); ++i)
    if (Intersect(near_[i]->volume, bounds))
      Touch(compoundWrap, other, otherMin, otherMax, near_[i]->dataAsInt, info, result);

  // Children whose boxes no longer meet the other shape's let go of their pair.
  int kept = 0;
  for (int i = 0; i < children_.size(); ++i) {
    const Child c = children_[i];
    btVector3 min0, max0;
    compound->getChildShape(c.index)->getAabb(compoundWrap->getWorldTransform() * compound->getChildTransform(c.index),
                                              min0, max0);
    if (TestAabbAgainstAabb2(min0, max0, otherMin, otherMax))
      children_[kept++] = c;
    else
      FreeChildPair(*m_dispatcher, c.algorithm);
  }
  children_.resize(kept);
}

}  // namespace vg
