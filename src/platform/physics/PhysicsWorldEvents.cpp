// The physics world's events: touching pairs gathered from Bullet's manifolds after a step,
// compared with the step before, and sent as trigger and collision messages in id order.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"

namespace vg {

void PhysicsWorld::CollectPairs() {
  points_.clear();
  const int n = dispatcher_->getNumManifolds();
  int order = 0;
  for (int i = 0; i < n; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int k = m->getNumContacts();
    if (k == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
    const auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
    if (!i0 || !i1) continue;
    const bool anyDynamic = i0->dynamic || i1->dynamic;
    for (int j = 0; j < k; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const int s0 = ColliderOfHit(o0, pt.m_index0);
      const int s1 = ColliderOfHit(o1, pt.m_index1);
      if (s0 < 0 || s1 < 0 || s0 == s1) continue;
      const ColliderRec& r0 = colliders_[s0];
      const ColliderRec& r1 = colliders_[s1];
      if (!r0.live || !r1.live) continue;
      const bool trigger = r0.built.isTrigger || r1.built.isTrigger;
      const float d = pt.getDistance();
      if (trigger ? d > 0 : d > kCollisionSlop) continue;
      if (!trigger && !anyDynamic) continue;
      Point p;
      p.a = std::min(s0, s1);
      p.b = std::max(s0, s1);
      p.trigger = trigger;
      p.point = Vg((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      // Bullet's normal points from body 1 to body 0; ours from b to a.
      p.normalOnB = s0 == p.a ? Vg(pt.m_normalWorldOnB) : -Vg(pt.m_normalWorldOnB);
      p.distance = d;
      p.order = order++;
      points_.push_back(p);
    }
  }
  std::sort(points_.begin(), points_.end(), [](const Point& x, const Point& y) {
    if (x.a != y.a) return x.a < y.a;
    if (x.b != y.b) return x.b < y.b;
    return x.order < y.order;
  });
  pairs_.clear();
  contactPairs_ = triggerPairs_ = 0;
  for (std::size_t i = 0; i < points_.size();) {
    std::size_t j = i;
    while (j < points_.size() && points_[j].a == points_[i].a && points_[j].b == points_[i].b) ++j;
    Pair p;
    p.a = points_[i].a;
    p.b = points_[i].b;
    p.trigger = points_[i].trigger;
    p.firstPoint = static_cast<int>(i);
    p.pointCount = static_cast<int>(j - i);
    pairs_.push_back(p);
    ++(p.trigger ? triggerPairs_ : contactPairs_);
    i = j;
  }
}

void PhysicsWorld::Dispatch() {
  events_.clear();
  std::size_t i = 0, j = 0;
  while (i < previous_.size() || j < pairs_.size()) {
    if (j == pairs_.size() || (i < previous_.size() && previous_[i] < pairs_[j])) {
      const Pair& p = previous_[i++];
      if (p.trigger) events_.push_back({EventKind::TriggerExit, p});
    } else if (i == previous_.size() || pairs_[j] < previous_[i]) {
      const Pair& p = pairs_[j++];
      events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
    } else {
      const Pair& was = previous_[i++];
      const Pair& p = pairs_[j++];
      if (p.trigger && was.trigger)
        events_.push_back({EventKind::TriggerStay, p});
      else if (p.trigger != was.trigger)
        events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
    }
  }
  previous_.swap(pairs_);
  dispatching_ = true;
  for (const Event& e : events_) {
    if (!colliders_[e.pair.a].live || !colliders_[e.pair.b].live) continue;
    if (e.kind == EventKind::CollisionEnter)
      SendCollisionBoth(e.pair);
    else
      SendTriggerBoth(e.kind, e.pair);
  }
  dispatching_ = false;
}

Rigidbody* PhysicsWorld::BodyOf(int slot) const {
  const ColliderRec& r = colliders_[slot];
  if (r.body < 0) return nullptr;
  return bodies_[r.body].rb;
}

void PhysicsWorld::SendTriggerBoth(EventKind kind, const Pair& p) {
  const TriggerPhase phase = kind == EventKind::TriggerEnter  ? TriggerPhase::Enter
                             : kind == EventKind::TriggerStay ? TriggerPhase::Stay
                                                              : TriggerPhase::Exit;
  const auto both = [&] { return colliders_[p.a].live && colliders_[p.b].live && colliders_[p.a].c && colliders_[p.b].c; };
  const auto side = [&](int self, int other) {
    if (!both()) return;
    GameObject& own = colliders_[self].c->gameObject();
    engine_.SendTrigger(phase, own, *colliders_[other].c);
    Rigidbody* rb = BodyOf(self);
    if (rb && &rb->gameObject() != &own && both()) engine_.SendTrigger(phase, rb->gameObject(), *colliders_[other].c);
  };
  side(p.a, p.b);
  side(p.b, p.a);
}

void PhysicsWorld::SendCollisionBoth(const Pair& p) {
  SendCollisionTo(p.a, p.b, p, true);
  SendCollisionTo(p.b, p.a, p, false);
}

void PhysicsWorld::SendCollisionTo(int self, int other, const Pair& p, bool selfIsA) {
  ColliderRec& s = colliders_[self];
  ColliderRec& o = colliders_[other];
  if (!s.live || !o.live || !s.c || !o.c) return;
  Collision col;
  col.collider = o.c;
  col.gameObject = &o.c->gameObject();
  Rigidbody* orb = BodyOf(other);
  Rigidbody* srb = BodyOf(self);
  col.rigidbody = orb;
  col.tag = o.c->gameObject().tag;
  const Vector3 vs = s.body >= 0 ? bodies_[s.body].preVelocity : Vector3::zero();
  const Vector3 vo = o.body >= 0 ? bodies_[o.body].preVelocity : Vector3::zero();
  col.relativeVelocity = vs - vo;
  col.contactCount = std::min(p.pointCount, Collision::kMaxContacts);
  for (int i = 0; i < col.contactCount; ++i) {
    const Point& pt = points_[static_cast<std::size_t>(p.firstPoint + i)];
    ContactPoint& cp = col.contacts[static_cast<std::size_t>(i)];
    cp.point = pt.point;
    cp.normal = selfIsA ? pt.normalOnB : -pt.normalOnB;
    cp.separation = pt.distance;
    cp.thisCollider = s.c;
    cp.otherCollider = o.c;
  }
  GameObject& own = s.c->gameObject();
  engine_.SendCollisionEnter(own, col);
  if (srb && &srb->gameObject() != &own && s.live && o.live && s.c && o.c)
    engine_.SendCollisionEnter(srb->gameObject(), col);
}

}  // namespace vg
