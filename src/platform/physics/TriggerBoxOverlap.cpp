// The overlap test behind trigger box pairs.
#include "platform/physics/TriggerBoxOverlap.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vg {
namespace {

bool IsTrigger(const btCollisionObject* o) {
  return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

}  // namespace

TriggerBoxOverlap::TriggerBoxOverlap(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b)
    : btActivatingCollisionAlgorithm(ci, a, b) {}

TriggerBoxOverlap::~TriggerBoxOverlap() {
  if (manifold_) m_dispatcher->releaseManifold(manifold_);
}

float TriggerBoxOverlap::Penetration(const btVector3& halfA, const btTransform& a, const btVector3& halfB,
                                     const btTransform& b) {
  // The fifteen axes of two boxes: three faces each and the nine edge pairs, in A's frame.
  constexpr float kParallel = 1e-6f;  // keeps near-parallel edge axes from deciding anything
  const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());
  const btVector3 t = a.getBasis().transpose() * (b.getOrigin() - a.getOrigin());
  float absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) absR[i][j] = std::fabs(r[i][j]) + kParallel;
  float least = 1e30f;
  bool centreInA = true, centreInB = true;  // B's centre inside A, A's inside B
  for (int i = 0; i < 3; ++i) {
    const float reach = halfA[i] + halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
    least = std::min(least, reach - std::fabs(t[i]));
    centreInA = centreInA && std::fabs(t[i]) <= halfA[i];
  }
  for (int j = 0; j < 3; ++j) {
    const float reach = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j] + halfB[j];
    const float along = std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]);
    least = std::min(least, reach - along);
    centreInB = centreInB && along <= halfB[j];
  }
  // A box with the other's centre inside meets it, so no edge axis can separate them (a car
  // inside a brake zone is the common case).
  if (least < 0 || centreInA || centreInB) return least;
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
      const float rb = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
      const float d = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
      if (d > ra + rb) return -1;  // an edge axis separates (its length is not 1: only the sign counts)
    }
  }
  return least;
}

bool TriggerBoxOverlap::EitherTrigger(const btCollisionObject* a, const btCollisionObject* b) {
  return IsTrigger(a) || IsTrigger(b);
}

void TriggerBoxOverlap::processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo&, btManifoldResult* result) {
  Test(*m_dispatcher, manifold_, a, b, *result);
}

void TriggerBoxOverlap::Test(btDispatcher& dispatcher, btPersistentManifold*& manifold,
                             const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                             btManifoldResult& result) {
  if (!manifold) manifold = dispatcher.getNewManifold(a->getCollisionObject(), b->getCollisionObject());
  result.setPersistentManifold(manifold);
  const auto* boxA = static_cast<const btBoxShape*>(a->getCollisionShape());
  const auto* boxB = static_cast<const btBoxShape*>(b->getCollisionShape());
  const btTransform& ta = a->getWorldTransform();
  const btTransform& tb = b->getWorldTransform();
  const float depth = Penetration(boxA->getHalfExtentsWithMargin(), ta, boxB->getHalfExtentsWithMargin(), tb);
  if (depth < 0) {
    manifold->clearManifold();
    return;
  }
  // One point midway between the centres, as deep as the shallowest face overlap.
  btVector3 normal = ta.getOrigin() - tb.getOrigin();
  normal = normal.length2() > 1e-12f ? normal.normalized() : btVector3(0, 1, 0);
  const btVector3 at = (ta.getOrigin() + tb.getOrigin()) * 0.5f;
  if (manifold->getNumContacts() == 0) {
    result.addContactPoint(normal, at, -depth);
    return;
  }
  // The point made at the first overlap moves to this one: what the result would write anew,
  // save what only the solver reads (it never sees a trigger pair). Its pair, and so the
  // parts it names, stay the same.
  btManifoldPoint& p = manifold->getContactPoint(0);
  p.m_normalWorldOnB = normal;
  p.m_distance1 = -depth;
  p.m_positionWorldOnB = at;
  p.m_positionWorldOnA = at + normal * -depth;
  p.m_localPointA = manifold->getBody0()->getWorldTransform().invXform(p.m_positionWorldOnA);
  p.m_localPointB = manifold->getBody1()->getWorldTransform().invXform(at);
}

btCollisionAlgorithm* TriggerBoxOverlap::CreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                             const btCollisionObjectWrapper* a,
                                                                             const btCollisionObjectWrapper* b) {
  if (!EitherTrigger(a->getCollisionObject(), b->getCollisionObject())) return solid->CreateCollisionAlgorithm(ci, a, b);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxOverlap));
  return new (memory) TriggerBoxOverlap(ci, a, b);
}

}  // namespace vg
