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

// Turns Bullet's contact manifolds into trigger and collision messages in two stages. CollectPairs
// flattens the manifolds into points_, sorts them by collider slots and groups each run into a
// Pair that refers to its points by index. Dispatch then merges the sorted pairs_ with previous_,
// works out what began, went on or ended, and sends the result to both sides. CollectPairs must
// run before each Dispatch: collision messages read points_ through the pair's indices, and
// Dispatch leaves the older list in pairs_. Exit events carry indices from an earlier collection,
// which does no harm because trigger messages read no points.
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
      // The point's index picks the child of a compound shape, so one manifold between two
      // compounds can feed several collider pairs.
      const int s0 = ColliderOfHit(o0, pt.m_index0);
      const int s1 = ColliderOfHit(o1, pt.m_index1);
      if (s0 < 0 || s1 < 0 || s0 == s1) continue;
      const ColliderRec& r0 = colliders_[s0];
      const ColliderRec& r1 = colliders_[s1];
      if (!r0.live || !r1.live) continue;
      const bool trigger = r0.built.isTrigger || r1.built.isTrigger;
      const float d = pt.getDistance();
      // A manifold can hold points that are still apart. A trigger needs a distance of zero or
      // less, while a solid contact may be up to kCollisionSlop away.
      if (trigger ? d > 0 : d > kCollisionSlop) continue;
      if (!trigger && !anyDynamic) continue;
      Point p;
      // The lower slot is always a, so two colliders give the same key whichever way round Bullet
      // lists them. Slots 7 and 3 become a = 3, b = 7, and the normal is then negated.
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
    // std::sort is not stable, so the running number keeps a pair's points in manifold order. That
    // order decides which contacts survive the kMaxContacts cut.
    return x.order < y.order;
  });
  pairs_.clear();
  contactPairs_ = triggerPairs_ = 0;
  // Points keyed (1,4), (1,4), (2,3) give two pairs: first point 0 with count 2, then first point
  // 2 with count 1.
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
  // Both lists must be sorted for this merge. With triggers (1,4), (2,3) before and (1,4), (5,6)
  // now, it yields a stay, an exit and an enter, in that order.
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
      // A solid pair that goes on touching sends nothing. One whose trigger flag changed enters
      // anew under its present kind.
      if (p.trigger && was.trigger)
        events_.push_back({EventKind::TriggerStay, p});
      else if (p.trigger != was.trigger)
        events_.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, p});
    }
  }
  // Swapped before anything is sent, so the next comparison's baseline is set before callbacks
  // run.
  previous_.swap(pairs_);
  dispatching_ = true;
  for (const Event& e : events_) {
    // Liveness is read afresh for each event, because an earlier callback may have removed a
    // collider. A pair with a removed collider gets no message, not even an exit.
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
  const std::uint8_t hook = HookOf(phase);
  // Records stay in place while callbacks add colliders (a deque), so each is looked up once.
  ColliderRec& ra = colliders_[static_cast<std::size_t>(p.a)];
  ColliderRec& rb = colliders_[static_cast<std::size_t>(p.b)];
  const auto both = [&] { return ra.live && rb.live && ra.c && rb.c; };
  // An object none of whose components overrides the hook is not sent it: the message would
  // do nothing there (most cars in most triggers hear no Stay).
  const auto side = [&](ColliderRec& self, ColliderRec& other) {
    if (!both()) return;
    GameObject& own = self.c->gameObject();
    if (own.MayHear(hook)) engine_.SendTrigger(phase, own, *other.c);
    // Looked up after the first message, so it reflects whatever that callback did to the
    // collider's body.
    Rigidbody* body = self.body >= 0 ? bodies_[static_cast<std::size_t>(self.body)].rb : nullptr;
    if (body && &body->gameObject() != &own && body->gameObject().MayHear(hook) && both())
      engine_.SendTrigger(phase, body->gameObject(), *other.c);
  };
  side(ra, rb);
  side(rb, ra);
}

void PhysicsWorld::SendCollisionBoth(const Pair& p) {
  SendCollisionTo(p.a, p.b, p, true);
  SendCollisionTo(p.b, p.a, p, false);
}

void PhysicsWorld::SendCollisionTo(int self, int other, const Pair& p, bool selfIsA) {
  ColliderRec& s = colliders_[self];
  ColliderRec& o = colliders_[other];
  if (!s.live || !o.live || !s.c || !o.c) return;
  GameObject& own = s.c->gameObject();
  Rigidbody* srb = BodyOf(self);
  const auto bodyHears = [&] {
    return srb && &srb->gameObject() != &own && srb->gameObject().MayHear(HookBits::kCollisionEnter);
  };
  const bool ownHears = own.MayHear(HookBits::kCollisionEnter);
  if (!ownHears && !bodyHears()) return;  // nobody there overrides it: the message is not built
  Collision col;
  col.collider = o.c;
  col.gameObject = &o.c->gameObject();
  col.rigidbody = BodyOf(other);
  col.tag = o.c->gameObject().tag;
  // A collider without a body counts as still. The difference is self minus other, so speeds 5 and
  // -2 along one axis give 7 to one side and -7 to the other.
  const Vector3 vs = s.body >= 0 ? bodies_[s.body].preVelocity : Vector3::zero();
  const Vector3 vo = o.body >= 0 ? bodies_[o.body].preVelocity : Vector3::zero();
  col.relativeVelocity = vs - vo;
  col.contactCount = std::min(p.pointCount, Collision::kMaxContacts);
  for (int i = 0; i < col.contactCount; ++i) {
    const Point& pt = points_[static_cast<std::size_t>(p.firstPoint + i)];
    ContactPoint& cp = col.contacts[static_cast<std::size_t>(i)];
    cp.point = pt.point;
    // normalOnB runs from b to a, so flipping it for b makes the normal point towards the receiver
    // on both sides.
    cp.normal = selfIsA ? pt.normalOnB : -pt.normalOnB;
    cp.separation = pt.distance;
    cp.thisCollider = s.c;
    cp.otherCollider = o.c;
  }
  if (ownHears) engine_.SendCollisionEnter(own, col);
  // The first message may have removed either collider, so both are checked again before the
  // body's own object gets the same Collision.
  if (bodyHears() && s.live && o.live && s.c && o.c) engine_.SendCollisionEnter(srb->gameObject(), col);
}

}  // namespace vg
