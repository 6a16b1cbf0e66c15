// The physics world's queries: rays tested exactly against boxes and spheres, closest and
// all hits, sphere casts and convex sweeps, all with the engine's layer and trigger rules.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace vg {

// ---- query callbacks -------------------------------------------------------------------

// A ray as the broadphase tests it against a leaf's box: inverse direction, signs, length.
struct PhysicsWorld::RaySlab {
  RaySlab(const btVector3& from, const btVector3& to) {
    btVector3 dir = to - from;
    const float len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    for (int i = 0; i < 3; ++i) signs[i] = inverse[i] < 0;
    length = len;
  }
  // The broadphase's own leaf test, so that a gathered set yields what a walk along the ray would.
  bool Meets(const btVector3& from, const btVector3 (&box)[2]) const {
    btScalar tmin = 1;
    return btRayAabb2(from, inverse, signs, box, tmin, 0, length);
  }
  btVector3 inverse;
  unsigned int signs[3];
  float length;
};

// Walks the broadphase along a ray and hands every candidate object to the caller.
struct PhysicsWorld::BroadphaseRay : btBroadphaseRayCallback {
  BroadphaseRay(const RaySlab& slab, std::vector<const btCollisionObject*>& out) : out_(out) {
    m_rayDirectionInverse = slab.inverse;
    for (int i = 0; i < 3; ++i) m_signs[i] = slab.signs[i];
    m_lambda_max = slab.length;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out_;
};

// Every broadphase leaf whose box meets a query box, with that box.
struct PhysicsWorld::BroadphaseBox : btBroadphaseAabbCallback {
  explicit BroadphaseBox(std::vector<Nearby>& out) : out_(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(proxy)->leaf;
    out_.push_back({static_cast<const btCollisionObject*>(proxy->m_clientObject), {leaf->volume.Mins(), leaf->volume.Maxs()}});
    return true;
  }
  std::vector<Nearby>& out_;
};

// Every piece of a batch whose box in the batch's own tree meets a query box.
struct PhysicsWorld::BatchPiecesInBox : btDbvt::ICollide {
  BatchPiecesInBox(const btCollisionObject* batch, std::vector<Nearby>& out) : batch_(batch), out_(out) {}
  void Process(const btDbvtNode* leaf) override {
    out_.push_back({batch_, {leaf->volume.Mins(), leaf->volume.Maxs()}, leaf->dataAsInt});
  }
  const btCollisionObject* batch_;
  std::vector<Nearby>& out_;
};

namespace {

// Hands the index of every child of a batch whose box a ray crosses to the caller.
template <class Visit>
struct BatchChildrenOnRay : btDbvt::ICollide {
  explicit BatchChildrenOnRay(Visit& visit) : visit_(visit) {}
  void Process(const btDbvtNode* leaf) override { visit_(leaf->dataAsInt); }
  Visit& visit_;
};

}  // namespace

// Closest convex sweep hit. Hits the sweep starts in, or that it moves away from, are
// skipped, so a shape resting on the ground can still slide along it.
struct PhysicsWorld::SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld& w, std::uint32_t mask, bool triggers, btVector3 direction)
      : w_(w), mask_(mask), triggers_(triggers), direction_(direction) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return w_.Usable(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_, triggers_, -1,
                     excludeCollider);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const int s = w_.ColliderOfHit(r.m_hitCollisionObject, child);
    if (s < 0 || s == excludeCollider || !w_.HitAllowed(s, mask_, triggers_)) return m_closestHitFraction;
    const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (skipStartHits && r.m_hitFraction <= 0) return m_closestHitFraction;
    if (n.dot(direction_) > -1e-4f) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    slot = s;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
  const PhysicsWorld& w_;
  std::uint32_t mask_;
  bool triggers_;
  btVector3 direction_;
  int excludeCollider = -1;
  bool skipStartHits = false;
  int slot = -1;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// ---- queries -----------------------------------------------------------------------------

int PhysicsWorld::ColliderOfHit(const btCollisionObject* o, int childIndex) const {
  const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return -1;
  if (info->kind == Kind::Collider) return info->slot;
  if (info->kind == Kind::Batch) {
    const std::vector<int>& members = batches_[static_cast<std::size_t>(info->slot)].members;
    return childIndex >= 0 && childIndex < static_cast<int>(members.size()) ? members[static_cast<std::size_t>(childIndex)]
                                                                           : -1;
  }
  const BodyRec& b = bodies_[info->slot];
  if (b.children.size() == 1) return b.children[0];
  if (childIndex < 0 || childIndex >= static_cast<int>(b.children.size())) return -1;
  return b.children[static_cast<std::size_t>(childIndex)];
}

bool PhysicsWorld::Usable(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers, int excludeBody,
                          int excludeCollider) const {
  const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return false;
  if (excludeBody >= 0 && info->body == excludeBody) return false;
  if (info->kind == Kind::Body) return !info->shapeless && bodies_[info->slot].rb;
  if (info->kind == Kind::Batch) return true;  // each child is judged on its own
  if (info->slot == excludeCollider) return false;
  return HitAllowed(info->slot, mask, hitTriggers);
}

bool PhysicsWorld::HitAllowed(int slot, std::uint32_t mask, bool hitTriggers) const {
  const ColliderRec& r = colliders_[slot];
  if (!r.live || !r.c) return false;
  const int layer = std::clamp(r.c->gameObject().layer, 0, 31);
  if (((mask >> layer) & 1u) == 0) return false;
  return hitTriggers || !r.built.isTrigger;
}

void PhysicsWorld::FillHit(int slot, const btVector3& point, const btVector3& normal, float distance,
                           RaycastHit& hit) const {
  hit.point = Vg(point);
  hit.normal = Vg(normal).normalized();
  hit.distance = distance;
  hit.collider = colliders_[slot].c;
  hit.rigidbody = BodyOf(slot);
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction t) const {
  return t == QueryTriggerInteraction::Collide || (t == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
}

template <class Visit>
void PhysicsWorld::RayObject(const btCollisionObject* o, const btVector3& from, const btVector3& to, std::uint32_t mask,
                             bool triggers, int excludeBody, Visit& visit) const {
  if (!Usable(o, mask, triggers, excludeBody, -1)) return;
  const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  float f;
  btVector3 n;
  if (info->kind == Kind::Collider) {
    if (RayShape(info->slot, o->getWorldTransform(), from, to, f, n)) visit(info->slot, f, n);
    return;
  }
  if (info->kind == Kind::Batch) {
    const BatchRec& g = batches_[static_cast<std::size_t>(info->slot)];
    const auto child = [&](int index) {
      const int s = g.members[static_cast<std::size_t>(index)];
      if (HitAllowed(s, mask, triggers) && RayShape(s, colliders_[s].local, from, to, f, n)) visit(s, f, n);
    };
    BatchChildrenOnRay<decltype(child)> leaves(child);
    const RaySlab slab(from, to);
    unsigned int signs[3] = {slab.signs[0], slab.signs[1], slab.signs[2]};
    const btDbvt& tree = *g.compound->getDynamicAabbTree();
    tree.rayTestInternal(tree.m_root, from, to, slab.inverse, signs, slab.length, btVector3(0, 0, 0), btVector3(0, 0, 0),
                         batchRayStack_, leaves);
    return;
  }
  const BodyRec& b = bodies_[info->slot];
  for (int s : b.children)
    if (HitAllowed(s, mask, triggers) && RayShape(s, o->getWorldTransform() * colliders_[s].local, from, to, f, n))
      visit(s, f, n);
}

template <class Visit>
void PhysicsWorld::CastRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                           int excludeBody, Visit&& visit) const {
  candidates_.clear();
  const RaySlab slab(from, to);
  BroadphaseRay ray(slab, candidates_);
  broadphase_->rayTest(from, to, ray);
  for (const btCollisionObject* o : candidates_) RayObject(o, from, to, mask, triggers, excludeBody, visit);
}

template <class Visit>
void PhysicsWorld::CastRayNear(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                               int excludeBody, Visit&& visit) const {
  const RaySlab slab(from, to);
  for (const Nearby& near : nearby_) {
    if (!slab.Meets(from, near.box)) continue;
    if (near.piece < 0) {
      RayObject(near.object, from, to, mask, triggers, excludeBody, visit);
      continue;
    }
    if (!Usable(near.object, mask, triggers, excludeBody, -1)) continue;
    const int s = PieceSlot(near);
    float f;
    btVector3 n;
    if (HitAllowed(s, mask, triggers) && RayShape(s, colliders_[s].local, from, to, f, n)) visit(s, f, n);
  }
}

int PhysicsWorld::PieceSlot(const Nearby& near) const {
  const auto* info = static_cast<const ObjectInfo*>(near.object->getUserPointer());
  return batches_[static_cast<std::size_t>(info->slot)].members[static_cast<std::size_t>(near.piece)];
}

void PhysicsWorld::GatherNear(btVector3 min, btVector3 max) const {
  // A little more than the rays' own box, so that no rounding at its faces drops a leaf
  // that the broadphase's ray walk would have found.
  const btVector3 margin(kNearMargin, kNearMargin, kNearMargin);
  min -= margin;
  max += margin;
  nearby_.clear();
  BroadphaseBox box(nearby_);
  broadphase_->aabbTest(min, max, box);
  // A batch is one broadphase object over many pieces: its pieces in the box come from its
  // own tree, once, instead of a walk down that tree for every ray.
  const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
  const std::size_t found = nearby_.size();
  for (std::size_t i = 0; i < found; ++i) {
    const auto* info = static_cast<const ObjectInfo*>(nearby_[i].object->getUserPointer());
    if (!info || info->kind != Kind::Batch) continue;
    const btDbvt& tree = *batches_[static_cast<std::size_t>(info->slot)].compound->getDynamicAabbTree();
    BatchPiecesInBox pieces(nearby_[i].object, nearby_);
    tree.collideTVNoStackAlloc(tree.m_root, bounds, batchRayStack_, pieces);
    nearby_[i].object = nullptr;
  }
  std::erase_if(nearby_, [](const Nearby& n) { return n.object == nullptr; });
}

bool PhysicsWorld::RayShape(int slot, const btTransform& t, const btVector3& from, const btVector3& to,
                            float& fraction, btVector3& normal) const {
  const ColliderRec& r = colliders_[slot];
  if (!r.bt) return false;
  if (r.shape == Shape::Box) {
    // Slabs in the box's frame; a ray that starts inside hits nothing.
    const btVector3 h = static_cast<const btBoxShape&>(*r.bt).getHalfExtentsWithMargin();
    const btVector3 o = t.invXform(from);
    const btVector3 d = t.invXform(to) - o;
    float enter = 0, leave = 1;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (o[i] < -h[i] || o[i] > h[i]) return false;
        continue;
      }
      float t0 = (-h[i] - o[i]) / d[i], t1 = (h[i] - o[i]) / d[i];
      float s = -1;
      if (t0 > t1) std::swap(t0, t1), s = 1;
      if (t0 > enter) enter = t0, axis = i, sign = s;
      leave = std::min(leave, t1);
      if (enter > leave) return false;
    }
    if (axis < 0) return false;  // started inside
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    fraction = enter;
    normal = t.getBasis() * n;
    return true;
  }
  if (r.shape == Shape::Sphere) {
    const float radius = static_cast<const btSphereShape&>(*r.bt).getRadius();
    const btVector3 o = from - t.getOrigin();
    const btVector3 d = to - from;
    const float a = d.length2();
    const float b = o.dot(d);
    const float c = o.length2() - radius * radius;
    if (c <= 0 || a <= 0) return false;  // started inside
    const float disc = b * b - a * c;
    if (disc < 0) return false;
    const float f = (-b - std::sqrt(disc)) / a;
    if (f < 0 || f > 1) return false;
    fraction = f;
    normal = (o + d * f).normalized();
    return true;
  }
  // Capsules and meshes: Bullet's own test against this one shape.
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  const btCollisionObject* owner = ObjectOf(r);
  btTransform ft = btTransform::getIdentity(), tt = btTransform::getIdentity();
  ft.setOrigin(from);
  tt.setOrigin(to);
  btCollisionObjectWrapper wrap(nullptr, r.bt.get(), owner, t, -1, -1);
  btCollisionWorld::rayTestSingleInternal(ft, tt, &wrap, cb);
  if (!cb.hasHit()) return false;
  fraction = cb.m_closestHitFraction;
  normal = cb.m_hitNormalWorld;
  return true;
}

bool PhysicsWorld::Closest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                           int excludeBody, bool near, int& slot, float& fraction, btVector3& normal) const {
  slot = -1;
  fraction = 2;
  // The same hit whatever order the candidates come in: the nearest, then the lowest slot.
  auto keep = [&](int s, float f, const btVector3& n) {
    if (f < fraction || (f == fraction && s < slot)) slot = s, fraction = f, normal = n;
  };
  if (near)
    CastRayNear(from, to, mask, triggers, excludeBody, keep);
  else
    CastRay(from, to, mask, triggers, excludeBody, keep);
  return slot >= 0;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance,
                           std::uint32_t mask, QueryTriggerInteraction triggers) {
  const Vector3 dir = direction.normalized();
  if (!FiniteV(origin) || dir == Vector3::zero() || !(maxDistance > 0)) return false;
  if (structureDirty_) Restructure();
  const float length = std::min(maxDistance, kMaxRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  int slot;
  float f;
  btVector3 n;
  if (!Closest(from, to, mask, HitsTriggers(triggers), -1, false, slot, f, n)) return false;
  if (hit) FillHit(slot, from.lerp(to, f), n, f * length, *hit);
  return true;
}

int PhysicsWorld::RaycastEach(std::span<const Ray> rays, std::span<RaycastHit> hits, std::uint32_t mask,
                              QueryTriggerInteraction triggers) {
  const std::size_t count = std::min(rays.size(), hits.size());
  if (structureDirty_) Restructure();
  // One broadphase look-up for the box around every ray, then each ray among what it found.
  btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Vector3 dir = rays[i].direction.normalized();
    if (!FiniteV(rays[i].origin) || dir == Vector3::zero() || !(rays[i].maxDistance > 0)) continue;
    const btVector3 from = Bt(rays[i].origin), to = Bt(rays[i].origin + dir * std::min(rays[i].maxDistance, kMaxRay));
    min.setMin(from), min.setMin(to), max.setMax(from), max.setMax(to);
    any = true;
  }
  if (any) GatherNear(min, max);
  // What the mask or the trigger rule refuses is refused for every ray: drop it once.
  const bool hitTriggers = HitsTriggers(triggers);
  std::erase_if(nearby_, [&](const Nearby& n) {
    return !Usable(n.object, mask, hitTriggers, -1, -1) || (n.piece >= 0 && !HitAllowed(PieceSlot(n), mask, hitTriggers));
  });
  int hitCount = 0;
  for (std::size_t i = 0; i < count; ++i) {
    hits[i] = RaycastHit{};
    const Vector3 dir = rays[i].direction.normalized();
    if (!FiniteV(rays[i].origin) || dir == Vector3::zero() || !(rays[i].maxDistance > 0)) continue;
    const float length = std::min(rays[i].maxDistance, kMaxRay);
    const btVector3 from = Bt(rays[i].origin), to = Bt(rays[i].origin + dir * length);
    int slot;
    float f;
    btVector3 n;
    if (!Closest(from, to, mask, hitTriggers, -1, true, slot, f, n)) continue;
    FillHit(slot, from.lerp(to, f), n, f * length, hits[i]);
    ++hitCount;
  }
  return hitCount;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                             std::uint32_t mask, QueryTriggerInteraction triggers) {
  hits.clear();
  const Vector3 dir = direction.normalized();
  if (!FiniteV(origin) || dir == Vector3::zero() || !(maxDistance > 0)) return 0;
  if (structureDirty_) Restructure();
  const float length = std::min(maxDistance, kMaxRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * length);
  CastRay(from, to, mask, HitsTriggers(triggers), -1, [&](int s, float f, const btVector3& n) {
    RaycastHit h;
    FillHit(s, from.lerp(to, f), n, f * length, h);
    hits.push_back(h);
  });
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(hits.size());
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                              std::uint32_t mask, QueryTriggerInteraction triggers) {
  const Vector3 dir = direction.normalized();
  if (!FiniteV(origin) || dir == Vector3::zero() || !(maxDistance > 0) || !(radius > 0)) return false;
  if (structureDirty_) Restructure();
  const float length = std::min(maxDistance, kMaxRay);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), Bt(origin));
  const btTransform to(btQuaternion::getIdentity(), Bt(origin + dir * length));
  SweepCallback cb(*this, mask, HitsTriggers(triggers), Bt(dir));
  cb.skipStartHits = true;
  world_->convexSweepTest(&sphere, from, to, cb);
  if (cb.slot < 0) return false;
  FillHit(cb.slot, cb.point, cb.normal, cb.m_closestHitFraction * length, hit);
  return true;
}

bool PhysicsWorld::ClosestSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                                int excludeCollider, std::uint32_t mask, float& fraction, btVector3& normal,
                                btVector3& point) {
  btVector3 d = to.getOrigin() - from.getOrigin();
  if (d.length2() < 1e-12f) {
    fraction = 1;
    return false;
  }
  SweepCallback cb(*this, mask, false, d.normalized());
  cb.excludeCollider = excludeCollider;
  world_->convexSweepTest(&shape, from, to, cb);
  fraction = cb.slot < 0 ? 1.0f : cb.m_closestHitFraction;
  normal = cb.normal;
  point = cb.point;
  return cb.slot >= 0;
}

}  // namespace vg
