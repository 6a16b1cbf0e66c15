// The pair algorithm for a body's parts: Bullet's compound algorithm for a compound without
// a tree, step for step, each part posed once.
#include "platform/physics/BodyCompoundContacts.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/physics/TriggerBoxOverlap.h"

namespace vg {

BodyCompoundContacts::BodyCompoundContacts(const btCollisionAlgorithmConstructionInfo& ci,
                                           const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                           bool swapped, CompoundScratch& scratch)
    : btActivatingCollisionAlgorithm(ci, a, b), scratch_(scratch), shared_(ci.m_manifold), swapped_(swapped) {
  children_.initializeFromBuffer(inline_, 0, kInline);
  overlaps_.initializeFromBuffer(inlineOverlaps_, 0, kInline);
  revision_ = static_cast<const btCompoundShape*>((swapped ? b : a)->getCollisionShape())->getUpdateRevision();
  PairAll(a, b);
}

BodyCompoundContacts::~BodyCompoundContacts() { RemoveAll(); }

void BodyCompoundContacts::PairAll(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) {
  // Every part starts with its pair made, as Bullet does for a compound without a tree (the
  // part's wrapper carries the body's pose, which making a pair does not read).
  const btCollisionObjectWrapper* compoundWrap = swapped_ ? b : a;
  const btCollisionObjectWrapper* other = swapped_ ? a : b;
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  const int n = compound->getNumChildShapes();
  // Bullet's pair for two boxes where either is a trigger is the overlap test, which makes its
  // manifold at its first test: nothing to make here.
  triggers_ = other->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
              TriggerBoxOverlap::EitherTrigger(compoundWrap->getCollisionObject(), other->getCollisionObject());
  for (int i = 0; triggers_ && i < n; ++i)
    triggers_ = compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
  if (triggers_) {
    overlaps_.resize(n, nullptr);
    return;
  }
  children_.resize(n, nullptr);
  for (int i = 0; i < n; ++i) {
    btCollisionObjectWrapper childWrap(compoundWrap, compound->getChildShape(i), compoundWrap->getCollisionObject(),
                                       compoundWrap->getWorldTransform(), -1, i);
    children_[i] = m_dispatcher->findAlgorithm(&childWrap, other, shared_, BT_CONTACT_POINT_ALGORITHMS);
  }
}

void BodyCompoundContacts::RemoveAll() {
  for (int i = 0; i < children_.size(); ++i)
    if (children_[i]) FreeChildPair(*m_dispatcher, children_[i]);
  children_.resize(0);
  for (int i = 0; i < overlaps_.size(); ++i)
    if (overlaps_[i]) m_dispatcher->releaseManifold(overlaps_[i]);
  overlaps_.resize(0);
}

void BodyCompoundContacts::getAllContactManifolds(btManifoldArray& manifolds) {
  for (int i = 0; i < children_.size(); ++i)
    if (children_[i]) children_[i]->getAllContactManifolds(manifolds);
  for (int i = 0; i < overlaps_.size(); ++i)
    if (overlaps_[i]) manifolds.push_back(overlaps_[i]);
}

void BodyCompoundContacts::Overlaps(const btCollisionObjectWrapper* compoundWrap, const btCollisionObjectWrapper* other,
                                    const btDispatcherInfo& info, btManifoldResult& result) {
  // The steps of the general path below with each part's pair being the overlap test. A test
  // clears its point first, so the kept points need no refresh before it; only a part left
  // out of a closest-points query keeps its refreshed point.
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  const int n = overlaps_.size();
  const btScalar reach = result.m_closestPointDistanceThreshold;
  const bool once = reach > 0;  // a closest-points query: a pair for this call alone
  if (once) {
    for (int i = 0; i < n; ++i) {
      if (!overlaps_[i] || !overlaps_[i]->getNumContacts()) continue;
      result.setPersistentManifold(overlaps_[i]);
      result.refreshContactPoints();
      result.setPersistentManifold(nullptr);
    }
  }
  const btTransform& pose = compoundWrap->getWorldTransform();
  btVector3 otherMin, otherMax;
  other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
  const btVector3 grow(reach, reach, reach);
  unsigned meets = 0;  // parts below kInline whose boxes meet the other's, for the release
  for (int i = 0; i < n; ++i) {
    const btCollisionShape* childShape = compound->getChildShape(i);
    const btTransform& childTrans = compound->getChildTransform(i);
    const btTransform childWorld = pose * childTrans;
    btVector3 lo, hi;
    childShape->getAabb(childWorld, lo, hi);
    if (i < kInline && TestAabbAgainstAabb2(lo, hi, otherMin, otherMax)) meets |= 1u << i;
    if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape))
      continue;
    if (!TestAabbAgainstAabb2(lo - grow, hi + grow, otherMin, otherMax)) continue;
    btTransform preTransform = childTrans;
    if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
    btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(), childWorld,
                                       preTransform, -1, i);
    if (once) {
      btCollisionAlgorithm* algorithm = m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
      ProcessChildPair(*algorithm, compoundWrap, childWrap, other, i, info, result);
      FreeChildPair(*m_dispatcher, algorithm);
    } else {
      AsChild(compoundWrap, childWrap, i, result,
              [&] { TriggerBoxOverlap::Test(*m_dispatcher, overlaps_[i], &childWrap, other, result); });
    }
  }
  // Parts whose boxes no longer meet the other shape's let go of their manifold, after every
  // test as the pairs would.
  for (int i = 0; i < n; ++i) {
    if (!overlaps_[i]) continue;
    bool meet = false;
    if (i < kInline) {
      meet = (meets >> i) & 1u;
    } else {
      btVector3 lo, hi;
      compound->getChildShape(i)->getAabb(pose * compound->getChildTransform(i), lo, hi);
      meet = TestAabbAgainstAabb2(lo, hi, otherMin, otherMax);
    }
    if (!meet) {
      m_dispatcher->releaseManifold(overlaps_[i]);
      overlaps_[i] = nullptr;
    }
  }
}

void BodyCompoundContacts::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                            const btDispatcherInfo& info, btManifoldResult* result) {
  const btCollisionObjectWrapper* compoundWrap = swapped_ ? b : a;
  const btCollisionObjectWrapper* other = swapped_ ? a : b;
  const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
  if (compound->getUpdateRevision() != revision_) {
    RemoveAll();
    PairAll(a, b);
    revision_ = compound->getUpdateRevision();
  }
  if (triggers_) {
    if (overlaps_.size() > 0) Overlaps(compoundWrap, other, info, *result);
    return;
  }
  const int n = children_.size();
  if (n == 0) return;

  // Contacts kept from the step before follow their bodies first.
  if (!ChildPairsRefreshThemselves(other, *result))
    for (int i = 0; i < n; ++i)
      if (children_[i]) RefreshChildContacts(*children_[i], scratch_.manifolds, *result);

  // Each part whose box meets the other shape's meets that shape; the part's box is kept for
  // the release below.
  const btTransform& pose = compoundWrap->getWorldTransform();
  btVector3 otherMin, otherMax;
  other->getCollisionShape()->getAabb(other->getWorldTransform(), otherMin, otherMax);
  const btScalar reach = result->m_closestPointDistanceThreshold;
  btVector3 partMin[kInline], partMax[kInline];
  bool posed[kInline] = {};
  for (int i = 0; i < n; ++i) {
    const btCollisionShape* childShape = compound->getChildShape(i);
    if (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape))
      continue;
    const btTransform& childTrans = compound->getChildTransform(i);
    const btTransform childWorld = pose * childTrans;
    btVector3 lo, hi;
    childShape->getAabb(childWorld, lo, hi);
    if (i < kInline) partMin[i] = lo, partMax[i] = hi, posed[i] = true;
    if (!TestAabbAgainstAabb2(lo - btVector3(reach, reach, reach), hi + btVector3(reach, reach, reach), otherMin,
                              otherMax))
      continue;
    btTransform preTransform = childTrans;
    if (compoundWrap->m_preTransform) preTransform = preTransform * *compoundWrap->m_preTransform;
    btCollisionObjectWrapper childWrap(compoundWrap, childShape, compoundWrap->getCollisionObject(), childWorld,
                                       preTransform, -1, i);
    const bool once = reach > 0;  // a closest-points query: a pair for this call alone
    btCollisionAlgorithm* algorithm = nullptr;
    if (once) {
      algorithm = m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    } else {
      if (!children_[i]) children_[i] = m_dispatcher->findAlgorithm(&childWrap, other, shared_, BT_CONTACT_POINT_ALGORITHMS);
      algorithm = children_[i];
    }
    ProcessChildPair(*algorithm, compoundWrap, childWrap, other, i, info, *result);
    if (once) FreeChildPair(*m_dispatcher, algorithm);
  }

  // Parts whose boxes no longer meet the other shape's let go of their pair.
  for (int i = 0; i < n; ++i) {
    if (!children_[i]) continue;
    btVector3 lo, hi;
    if (i < kInline && posed[i]) {
      lo = partMin[i], hi = partMax[i];
    } else {
      compound->getChildShape(i)->getAabb(pose * compound->getChildTransform(i), lo, hi);
    }
    if (!TestAabbAgainstAabb2(lo, hi, otherMin, otherMax)) {
      FreeChildPair(*m_dispatcher, children_[i]);
      children_[i] = nullptr;
    }
  }
}

}  // namespace vg
