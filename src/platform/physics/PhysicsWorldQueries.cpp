// The physics world's queries: rays tested exactly against boxes and spheres, closest and
// all hits, sphere casts and convex sweeps, all with the engine's layer and trigger rules.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <cstring>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace vg {

// ---- query callbacks -------------------------------------------------------------------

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

namespace {

// Every leaf of a tree whose box meets a query box, in the order of the broadphase's own box
// test. A walk down holds at most one node per level beside the two it just pushed.
template <class Leaf>
void LeavesInBox(const btDbvt& tree, const btDbvtVolume& bounds, std::vector<const btDbvtNode*>& stack, Leaf&& leaf) {
  if (!tree.m_root) return;
  const std::size_t depth = static_cast<std::size_t>(tree.m_leaves) + 2;
  if (stack.size() < depth) stack.resize(depth);
  const btDbvtNode** const bottom = stack.data();
  const btDbvtNode** top = bottom;
  *top++ = tree.m_root;
  do {
    const btDbvtNode* n = *--top;
    if (!Intersect(n->volume, bounds)) continue;
    if (n->isinternal()) {
      *top++ = n->childs[0];
      *top++ = n->childs[1];
    } else {
      leaf(n);
    }
  } while (top != bottom);
}

// Hands the index of every child of a batch whose box a ray crosses to the caller.
template <class Visit>
struct BatchChildrenOnRay : btDbvt::ICollide {
  explicit BatchChildrenOnRay(Visit& visit) : visit_(visit) {}
  void Process(const btDbvtNode* leaf) override { visit_(leaf->dataAsInt); }
  Visit& visit_;
};

// The exact tests of a ray against a box and a sphere.
// A ray's start in a box's frame; a ray that starts inside (or on) the box hits nothing,
// which the slabs would find too: no face lies ahead of its start.
bool StartsInBox(const btVector3& h, const btTransform& t, const btVector3& from, btVector3& o) {
  o = t.invXform(from);
  return std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z();
}

// Slabs in the box's frame, for a ray whose start `o` there lies outside the box.
bool RayBoxFrom(const btVector3& h, const btTransform& t, const btVector3& o, const btVector3& to, float& fraction,
                btVector3& normal) {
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

bool RayBox(const btVector3& h, const btTransform& t, const btVector3& from, const btVector3& to, float& fraction,
            btVector3& normal) {
  btVector3 o;
  return !StartsInBox(h, t, from, o) && RayBoxFrom(h, t, o, to, fraction, normal);
}

// A ray that starts inside hits nothing.
bool RaySphere(float radius, const btVector3& centre, const btVector3& from, const btVector3& to, float& fraction,
               btVector3& normal) {
  const btVector3 o = from - centre;
  const btVector3 d = to - from;
  const float a = d.length2();
  const float b = o.dot(d);
  const float c = o.length2() - radius * radius;
  if (c <= 0 || a <= 0) return false;
  const float disc = b * b - a * c;
  if (disc < 0) return false;
  const float f = (-b - std::sqrt(disc)) / a;
  if (f < 0 || f > 1) return false;
  fraction = f;
  normal = (o + d * f).normalized();
  return true;
}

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

void PhysicsWorld::ClosestNear(const RayFan& fan, const std::uint32_t (&masks)[RayFan::kLanes], bool triggers,
                               int excludeBody, FanHit (&best)[RayFan::kLanes]) const {
  float f;
  btVector3 n;
  for (Nearby& near : nearby_) {
    if (excludeBody >= 0 && near.body == excludeBody) continue;
    const std::uint32_t lanes = fan.Meets(near.box);
    if (!lanes) continue;
    if (near.unposed) TakeParts(near);
    const NearShape* shape = near.shapes ? near.shapes : nearShapes_.data() + near.first;
    for (const NearShape* end = shape + near.count; shape != end; ++shape) {
      if (shape->trigger && !triggers) continue;
      // The same hit whatever order the candidates come in: the nearest, then the lowest slot.
      const auto keep = [&](int i) {
        FanHit& b = best[i];
        if (f < b.fraction || (f == b.fraction && shape->slot < b.slot)) b = {shape->slot, f, n};
      };
      if (shape->shape == Shape::Box && fan.oneOrigin()) {
        // The rays' common start is put in the box's frame once; inside, none of them hits it.
        btVector3 o;
        if (StartsInBox(shape->extent, shape->pose, fan.from(0), o)) continue;
        for (std::uint32_t m = lanes; m; m &= m - 1) {
          const int i = std::countr_zero(m);
          if (shape->InMask(masks[i]) && RayBoxFrom(shape->extent, shape->pose, o, fan.to(i), f, n)) keep(i);
        }
        continue;
      }
      const bool box = shape->shape == Shape::Box;
      for (std::uint32_t m = lanes; m; m &= m - 1) {
        const int i = std::countr_zero(m);
        if (!shape->InMask(masks[i])) continue;
        if (box ? RayBox(shape->extent, shape->pose, fan.from(i), fan.to(i), f, n)
                : RayNear(*shape, fan.from(i), fan.to(i), f, n))
          keep(i);
      }
    }
  }
}

void PhysicsWorld::GatherNear(btVector3 min, btVector3 max, bool hitTriggers, const void* owner,
                              std::uint32_t mask) const {
  // A little more than the rays' own box, so that no rounding at its faces drops a leaf
  // that the broadphase's ray walk would have found.
  const btVector3 margin(kNearMargin, kNearMargin, kNearMargin);
  min -= margin;
  max += margin;
  nearby_.clear();
  nearShapes_.clear();
  candidates_.clear();  // the batches met, whose pieces come after the walk
  const btDbvtVolume bounds = btDbvtVolume::FromMM(min, max);
  if (owner) {
    const auto [it, added] = nearCaches_.try_emplace(owner);
    NearCache& cache = it->second;
    if (added) cache.pieces.reserve(64), cache.lone.reserve(16), cache.resting.reserve(16);  // grows only past these
    if (!NearCacheHolds(cache, bounds, hitTriggers)) {
      const btVector3 keep(kKeepMargin, kKeepMargin, kKeepMargin);
      FillNearCache(cache, btDbvtVolume::FromMM(min - keep, max + keep), hitTriggers);
    }
    cache.pass = broadphase_->m_pid;
    // The moving set holds every mover that moved lately, and no static the cache lacks. Its
    // few objects are read from the broadphase's lists of them (one per stage before the
    // still one) rather than by a walk down its tree: the same leaves, in another order.
    for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT; ++stage)
      for (const btDbvtProxy* proxy = broadphase_->m_stageRoots[stage]; proxy; proxy = proxy->links[1]) {
        if (!Intersect(proxy->leaf->volume, bounds)) continue;
        const auto* info = static_cast<const ObjectInfo*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
        if (info && !StaysStill(*info)) NearLeaf(proxy->leaf, hitTriggers, mask);
      }
    for (const btCollisionObject* o : cache.resting) {
      const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
      // Out of the fixed set since, the walk above met it; out of the world, nothing meets it.
      if (proxy && proxy->stage == btDbvtBroadphase::STAGECOUNT && Intersect(proxy->leaf->volume, bounds))
        NearLeaf(proxy->leaf, hitTriggers, mask);
    }
    TakeNearCache(cache, bounds, mask);
    return;
  }
  for (const btDbvt& tree : broadphase_->m_sets)
    LeavesInBox(tree, bounds, nodeStack_, [&](const btDbvtNode* leaf) { NearLeaf(leaf, hitTriggers, mask); });
  // A batch is one broadphase object over many pieces: its pieces in the box come from its
  // own tree, once, instead of a walk down that tree for every ray.
  for (const btCollisionObject* o : candidates_) {
    const BatchRec& g = batches_[static_cast<std::size_t>(static_cast<const ObjectInfo*>(o->getUserPointer())->slot)];
    LeavesInBox(*g.compound->getDynamicAabbTree(), bounds, nodeStack_, [&](const btDbvtNode* leaf) {
      const int slot = g.members[static_cast<std::size_t>(leaf->dataAsInt)];
      const int first = static_cast<int>(nearShapes_.size());
      if (AddNearShape(slot, colliders_[static_cast<std::size_t>(slot)].local, hitTriggers, mask))
        nearby_.push_back({{leaf->volume.Mins(), leaf->volume.Maxs()}, nullptr, -1, nullptr, first, 1});
    });
  }
}

void PhysicsWorld::NearLeaf(const btDbvtNode* leaf, bool hitTriggers, std::uint32_t mask) const {
  const auto* o = static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject);
  const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
  if (!info || (info->trigger && !hitTriggers)) return;
  if (info->kind == Kind::Batch) {
    candidates_.push_back(o);
    return;
  }
  Nearby near{{leaf->volume.Mins(), leaf->volume.Maxs()}, nullptr, info->body, nullptr, static_cast<int>(nearShapes_.size()), 0};
  if (info->kind == Kind::Body) {
    // A body's parts are taken when a ray first meets its box: the wheels' own body, or
    // the cars a feeler passes by, never are.
    if (info->shapeless) return;
    near.unposed = o;
    nearby_.push_back(near);
    return;
  }
  if (!AddNearShape(info->slot, o->getWorldTransform(), hitTriggers, mask)) return;
  near.count = 1;
  nearby_.push_back(near);
}

bool PhysicsWorld::StaysStill(const ObjectInfo& info) {
  return info.kind == Kind::Batch || (info.kind == Kind::Collider && !info.mover);
}

bool PhysicsWorld::NearCacheHolds(const NearCache& cache, const btDbvtVolume& bounds, bool hitTriggers) const {
  return cache.revision == staticRevision_ && cache.hitTriggers == hitTriggers && cache.box.Contain(bounds) &&
         cache.fixedHead == broadphase_->m_stageRoots[btDbvtBroadphase::STAGECOUNT] &&
         static_cast<unsigned>(broadphase_->m_pid - cache.pass) <= 1;
}

void PhysicsWorld::FillNearCache(NearCache& cache, const btDbvtVolume& bounds, bool hitTriggers) const {
  cache.revision = staticRevision_;
  cache.hitTriggers = hitTriggers;
  cache.box = bounds;
  cache.fixedHead = broadphase_->m_stageRoots[btDbvtBroadphase::STAGECOUNT];
  cache.pieces.clear();
  cache.lone.clear();
  cache.resting.clear();
  candidates_.clear();
  for (const btDbvt& tree : broadphase_->m_sets)
    LeavesInBox(tree, bounds, nodeStack_, [&](const btDbvtNode* leaf) {
      const auto* o = static_cast<const btCollisionObject*>(static_cast<const btDbvtProxy*>(leaf->data)->m_clientObject);
      const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
      if (!info) return;
      if (!StaysStill(*info)) {
        if (&tree == &broadphase_->m_sets[btDbvtBroadphase::FIXED_SET]) cache.resting.push_back(o);
        return;
      }
      if (info->trigger && !hitTriggers) return;
      if (info->kind == Kind::Batch)
        candidates_.push_back(o);
      else
        cache.lone.push_back(o);
    });
  for (const btCollisionObject* o : candidates_) {
    const BatchRec& g = batches_[static_cast<std::size_t>(static_cast<const ObjectInfo*>(o->getUserPointer())->slot)];
    LeavesInBox(*g.compound->getDynamicAabbTree(), bounds, nodeStack_, [&](const btDbvtNode* leaf) {
      const int slot = g.members[static_cast<std::size_t>(leaf->dataAsInt)];
      NearPiece piece{leaf->volume, {}};
      if (MakeNearShape(slot, colliders_[static_cast<std::size_t>(slot)].local, piece.shape)) cache.pieces.push_back(piece);
    });
  }
  candidates_.clear();
}

void PhysicsWorld::TakeNearCache(const NearCache& cache, const btDbvtVolume& bounds, std::uint32_t mask) const {
  // A static collider's box is read from the broadphase as a walk would meet it.
  for (const btCollisionObject* o : cache.lone) {
    const btDbvtVolume& box = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf->volume;
    if (!Intersect(box, bounds)) continue;
    const int first = static_cast<int>(nearShapes_.size());
    if (AddNearShape(static_cast<const ObjectInfo*>(o->getUserPointer())->slot, o->getWorldTransform(), cache.hitTriggers,
                     mask))
      nearby_.push_back({{box.Mins(), box.Maxs()}, nullptr, -1, nullptr, first, 1});
  }
  for (const NearPiece& piece : cache.pieces)
    if (Intersect(piece.box, bounds) && piece.shape.Allowed(mask, cache.hitTriggers))
      nearby_.push_back({{piece.box.Mins(), piece.box.Maxs()}, nullptr, -1, &piece.shape, 0, 1});
}

bool PhysicsWorld::MakeNearShape(int slot, const btTransform& pose, NearShape& s) const {
  const ColliderRec& r = colliders_[static_cast<std::size_t>(slot)];
  if (!r.live || !r.c || !r.bt) return false;  // takes no hits
  s.pose = pose;
  s.slot = slot;
  s.shape = r.shape;
  s.trigger = r.built.isTrigger;
  s.layer = &r.c->gameObject().layer;
  if (r.shape == Shape::Box) {
    // getHalfExtentsWithMargin's sum, without its three virtual calls for the one margin.
    const auto& box = static_cast<const btBoxShape&>(*r.bt);
    const btScalar m = box.getMarginNV();
    s.extent = box.getHalfExtentsWithoutMargin() + btVector3(m, m, m);
  } else if (r.shape == Shape::Sphere)
    s.extent.setValue(static_cast<const btSphereShape&>(*r.bt).getRadius(), 0, 0);
  return true;
}

bool PhysicsWorld::AddNearShape(int slot, const btTransform& pose, bool hitTriggers, std::uint32_t mask) const {
  NearShape& s = nearShapes_.emplace_back();
  if (MakeNearShape(slot, pose, s) && s.Allowed(mask, hitTriggers)) return true;
  nearShapes_.pop_back();
  return false;
}

void PhysicsWorld::TakeParts(Nearby& near) const {
  const btTransform& t = near.unposed->getWorldTransform();
  const auto slot = static_cast<std::size_t>(static_cast<const ObjectInfo*>(near.unposed->getUserPointer())->slot);
  near.unposed = nullptr;
  if (posedParts_.size() <= slot) posedParts_.resize(bodies_.size());  // moves keep each posing's storage
  PosedParts& posed = posedParts_[slot];
  // Posed again only when the body moved or anything was rebuilt: the feelers of every car
  // that passes it in one step share one posing. The parts stay where they are kept (a body
  // is posed at most once in a gather, so nothing moves them until the next).
  if (posed.revision == staticRevision_ && std::memcmp(&posed.at, &t, sizeof t) != 0) {
    // Only moved: nothing was rebuilt since (every rebuild, removal or change of a part
    // renews the revision), so each part keeps its shape and takes its new pose.
    posed.at = t;
    for (NearShape& shape : posed.shapes) shape.pose = t * colliders_[static_cast<std::size_t>(shape.slot)].local;
  } else if (posed.revision != staticRevision_) {
    posed.revision = staticRevision_;
    posed.at = t;
    posed.shapes.clear();
    const BodyRec& b = bodies_[slot];
    if (b.rb)
      for (int s : b.children) {
        NearShape shape;
        if (MakeNearShape(s, t * colliders_[static_cast<std::size_t>(s)].local, shape)) posed.shapes.push_back(shape);
      }
  }
  near.shapes = posed.shapes.data();
  near.count = static_cast<int>(posed.shapes.size());
}


bool PhysicsWorld::RayNear(const NearShape& shape, const btVector3& from, const btVector3& to, float& fraction,
                           btVector3& normal) const {
  if (shape.shape == Shape::Box) return RayBox(shape.extent, shape.pose, from, to, fraction, normal);
  if (shape.shape == Shape::Sphere) return RaySphere(shape.extent.x(), shape.pose.getOrigin(), from, to, fraction, normal);
  return RayShape(shape.slot, shape.pose, from, to, fraction, normal);
}

bool PhysicsWorld::RayShape(int slot, const btTransform& t, const btVector3& from, const btVector3& to,
                            float& fraction, btVector3& normal) const {
  const ColliderRec& r = colliders_[slot];
  if (!r.bt) return false;
  if (r.shape == Shape::Box)
    return RayBox(static_cast<const btBoxShape&>(*r.bt).getHalfExtentsWithMargin(), t, from, to, fraction, normal);
  if (r.shape == Shape::Sphere)
    return RaySphere(static_cast<const btSphereShape&>(*r.bt).getRadius(), t.getOrigin(), from, to, fraction, normal);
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

bool PhysicsWorld::Closest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers, int& slot,
                           float& fraction, btVector3& normal) const {
  slot = -1;
  fraction = 2;
  // The same hit whatever order the candidates come in: the nearest, then the lowest slot.
  CastRay(from, to, mask, triggers, -1, [&](int s, float f, const btVector3& n) {
    if (f < fraction || (f == fraction && s < slot)) slot = s, fraction = f, normal = n;
  });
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
  if (!Closest(from, to, mask, HitsTriggers(triggers), slot, f, n)) return false;
  if (hit) FillHit(slot, from.lerp(to, f), n, f * length, *hit);
  return true;
}

int PhysicsWorld::RaycastEach(std::span<const Ray> rays, std::span<RaycastHit> hits, std::uint32_t mask,
                              QueryTriggerInteraction triggers, const void* owner) {
  const std::size_t count = std::min(rays.size(), hits.size());
  if (structureDirty_) Restructure();
  // One look-up for the box around every ray, then each ray among what it found.
  rayEnds_.clear();
  btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), max = -min;
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    RayEnds& ends = rayEnds_.emplace_back();
    const Vector3 dir = rays[i].direction.normalized();
    if (!FiniteV(rays[i].origin) || dir == Vector3::zero() || !(rays[i].maxDistance > 0)) continue;
    ends.length = std::min(rays[i].maxDistance, kMaxRay);
    ends.from = Bt(rays[i].origin), ends.to = Bt(rays[i].origin + dir * ends.length);
    ends.valid = true;
    min.setMin(ends.from), min.setMin(ends.to), max.setMax(ends.from), max.setMax(ends.to);
    any = true;
  }
  nearby_.clear();
  const bool hitTriggers = HitsTriggers(triggers);
  // What the mask refuses is refused for every ray: the gather leaves it out.
  if (any) GatherNear(min, max, hitTriggers, owner, mask);
  // The rays by fans: each gathered box once for all the rays of a fan.
  std::uint32_t masks[RayFan::kLanes];
  std::fill(std::begin(masks), std::end(masks), mask);
  int hitCount = 0;
  for (std::size_t first = 0; first < count; first += RayFan::kLanes) {
    const std::size_t last = std::min(count, first + RayFan::kLanes);
    std::size_t rayOf[RayFan::kLanes];
    fan_.Clear();
    for (std::size_t i = first; i < last; ++i) {
      hits[i] = RaycastHit{};
      const RayEnds& ends = rayEnds_[i];
      if (!ends.valid) continue;
      rayOf[fan_.Add(ends.from, ends.to)] = i;
    }
    FanHit best[RayFan::kLanes];
    ClosestNear(fan_, masks, hitTriggers, -1, best);
    for (int lane = 0; lane < fan_.size(); ++lane) {
      if (best[lane].slot < 0) continue;
      const RayEnds& ends = rayEnds_[rayOf[lane]];
      FillHit(best[lane].slot, ends.from.lerp(ends.to, best[lane].fraction), best[lane].normal,
              best[lane].fraction * ends.length, hits[rayOf[lane]]);
      ++hitCount;
    }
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
