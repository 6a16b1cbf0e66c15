// The Bullet world: records, restructuring at safe points, the step, events and queries.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelModel.h"

namespace vg {
namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Vg(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Vg(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Spread over both sides of a pair: Bullet multiplies the two frictions, so 0.6 each side
// combines to 0.6, the reference engine's default for two default materials.
const float kFriction = std::sqrt(0.6f);
constexpr float kCollisionSlop = 0.01f;  // a solid pair touches within this distance
constexpr float kMaxRay = 1e5f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

float AbsMax(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Per-step velocity factor max(0, 1 - c·dt) expressed as Bullet's (1 - d)^dt.
float BulletDamping(float c, float dt) {
  if (c <= 0) return 0;
  const float keep = std::max(0.0f, 1.0f - c * dt);
  return std::clamp(1.0f - std::pow(keep, 1.0f / dt), 0.0f, 1.0f);
}

std::string Describe(Vector3 v) {
  std::ostringstream s;
  s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return s.str();
}

bool FiniteV(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool FiniteQ(Quaternion q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// FNV-1a over 32-bit words: the floats' exact bits, so equal states hash equal.
void HashWord(std::uint64_t& h, std::uint32_t w) { h = (h ^ w) * 1099511628211ull; }
void HashVec(std::uint64_t& h, const btVector3& v) {
  for (int i = 0; i < 3; ++i) {
    const float f = v[i];
    std::uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    HashWord(h, w);
  }
}

}  // namespace

// ---- broadphase filter ---------------------------------------------------------------

class PhysicsWorld::Filter : public btOverlapFilterCallback {
 public:
  explicit Filter(const PhysicsWorld& w) : w_(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return false;
    if (a->body >= 0 && a->body == b->body) return false;  // parts of one body
    if (((w_.layerRows_[static_cast<std::size_t>(a->layer)] >> b->layer) & 1u) == 0) return false;
    if (!a->mover && !b->mover) return false;  // static against static
    if (a->trigger || b->trigger) return true;
    return a->dynamic || b->dynamic;
  }

 private:
  const PhysicsWorld& w_;
};

// ---- query callbacks -------------------------------------------------------------------

// Walks the broadphase along a ray and hands every candidate object to the caller.
struct PhysicsWorld::BroadphaseRay : btBroadphaseRayCallback {
  BroadphaseRay(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out) : out_(out) {
    btVector3 dir = to - from;
    const float len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
    m_signs[0] = m_rayDirectionInverse[0] < 0;
    m_signs[1] = m_rayDirectionInverse[1] < 0;
    m_signs[2] = m_rayDirectionInverse[2] < 0;
    m_lambda_max = len;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    out_.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
  std::vector<const btCollisionObject*>& out_;
};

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

// ---- lifetime --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  filter_ = std::make_unique<Filter>(*this);
  BuildWorld();
  points_.reserve(256);
  pairs_.reserve(128);
  previous_.reserve(128);
  events_.reserve(128);
  candidates_.reserve(64);
  pushes_.reserve(8);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& b : bodies_)
    if (b.rb) b.rb->world_ = nullptr;
  ClearWorld();
}

void PhysicsWorld::BuildWorld() {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     config_.get());
  world_->setGravity(gravity_);
  // Only moving objects get new boxes each step; code that moves a static collider updates
  // its box at once (a track of hundreds of pieces costs nothing while it stands still).
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  btContactSolverInfo& info = world_->getSolverInfo();
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Pair order already follows the add order in a fresh world; Bullet's sorted mode would
  // copy the pair array every step (one allocation a step) for no gain here.
  world_->getDispatchInfo().m_deterministicOverlappingPairs = false;
}

void PhysicsWorld::ClearWorld() {
  if (!world_) return;
  for (auto& j : joints_) RemoveJoint(j);
  for (auto& b : bodies_) RemoveBody(b);
  for (auto& r : colliders_) RemoveColliderObject(r);
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  config_.reset();
}

void PhysicsWorld::SceneUnloaded() {
  // A fresh world per scene, rebuilt from what survived in creation order, so a scene
  // replays the same whatever ran before it.
  std::vector<Component*> survivors;
  for (auto& r : colliders_)
    if (r.c) survivors.push_back(r.c);
  for (auto& b : bodies_)
    if (b.rb) survivors.push_back(b.rb);
  for (auto& j : joints_)
    if (j.joint) survivors.push_back(j.joint);
  for (auto& b : bodies_)
    if (b.rb) b.rb->world_ = nullptr, b.rb->slot_ = -1;
  ClearWorld();
  colliders_.clear();
  bodies_.clear();
  joints_.clear();
  slots_.clear();
  dirtyColliders_.clear();
  dirtyBodies_.clear();
  dirtyJoints_.clear();
  liveBodies_.clear();
  previous_.clear();
  pairs_.clear();
  points_.clear();
  BuildWorld();
  for (Component* c : survivors) Attached(*c);
}

// ---- records -------------------------------------------------------------------------------

int PhysicsWorld::SlotOf(const Component& c) const {
  const auto it = slots_.find(&c);
  return it == slots_.end() ? -1 : it->second;
}

void PhysicsWorld::Attached(Component& c) {
  if (slots_.contains(&c)) return;
  if (auto* col = dynamic_cast<Collider*>(&c)) {
    ColliderRec r;
    r.c = col;
    if (dynamic_cast<BoxCollider*>(col))
      r.shape = Shape::Box;
    else if (dynamic_cast<SphereCollider*>(col))
      r.shape = Shape::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(col))
      r.shape = Shape::Capsule;
    else if (dynamic_cast<MeshCollider*>(col))
      r.shape = Shape::Mesh;
    else if (dynamic_cast<WheelCollider*>(col))
      r.shape = Shape::Wheel;
    else if (dynamic_cast<CharacterController*>(col))
      r.shape = Shape::Character;
    else
      return;  // a bare Collider has no shape
    const int slot = static_cast<int>(colliders_.size());
    r.id = static_cast<std::uint32_t>(slot);
    r.info.kind = Kind::Collider;
    r.info.slot = slot;
    colliders_.push_back(std::move(r));
    slots_[&c] = slot;
    MarkDirty(c);
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    const int slot = static_cast<int>(bodies_.size());
    BodyRec b;
    b.rb = rb;
    b.id = static_cast<std::uint32_t>(slot);
    b.info.kind = Kind::Body;
    b.info.slot = slot;
    b.info.body = slot;
    bodies_.push_back(std::move(b));
    slots_[&c] = slot;
    rb->slot_ = slot;
    MarkDirty(c);
  } else if (auto* j = dynamic_cast<ConfigurableJoint*>(&c)) {
    JointRec r;
    r.joint = j;
    joints_.push_back(std::move(r));
    slots_[&c] = static_cast<int>(joints_.size()) - 1;
    MarkDirty(c);
  }
}

void PhysicsWorld::MarkDirty(Component& c) {
  const int slot = SlotOf(c);
  if (slot < 0) return;
  structureDirty_ = true;
  if (dynamic_cast<Collider*>(&c)) {
    if (!colliders_[slot].dirty) colliders_[slot].dirty = true, dirtyColliders_.push_back(slot);
  } else if (dynamic_cast<Rigidbody*>(&c)) {
    if (!bodies_[slot].dirty) bodies_[slot].dirty = true, dirtyBodies_.push_back(slot);
    MarkSubtreeDirty(c.gameObject());
  } else {
    if (!joints_[slot].dirty) joints_[slot].dirty = true, dirtyJoints_.push_back(slot);
  }
}

void PhysicsWorld::MarkSubtreeDirty(GameObject& o) {
  for (const auto& comp : o.components()) {
    if (!dynamic_cast<Collider*>(comp.get())) continue;
    const int slot = SlotOf(*comp);
    if (slot >= 0 && !colliders_[slot].dirty) {
      colliders_[slot].dirty = true;
      dirtyColliders_.push_back(slot);
      structureDirty_ = true;
    }
  }
  for (GameObject* child : o.children()) MarkSubtreeDirty(*child);
}

void PhysicsWorld::Enabled(Component& c) { MarkDirty(c); }

void PhysicsWorld::Disabled(Component& c) {
  const int slot = SlotOf(c);
  if (slot < 0) return;
  if (dynamic_cast<Collider*>(&c)) Leave(colliders_[slot]);
  if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    (void)rb;
    bodies_[slot].live = false;
  }
  MarkDirty(c);
}

void PhysicsWorld::Destroyed(Component& c) {
  const int slot = SlotOf(c);
  if (slot < 0) return;
  MarkDirty(c);
  if (dynamic_cast<Collider*>(&c)) {
    Leave(colliders_[slot]);
    colliders_[slot].c = nullptr;
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    bodies_[slot].live = false;
    bodies_[slot].rb = nullptr;
    rb->world_ = nullptr;
    rb->slot_ = -1;
  } else {
    joints_[slot].joint = nullptr;
  }
  slots_.erase(&c);
}

void PhysicsWorld::ObjectActivated(GameObject&) {}
void PhysicsWorld::ObjectDeactivated(GameObject&) {}

void PhysicsWorld::Leave(ColliderRec& r) {
  // Out of the world at once for events and queries, without an exit; the Bullet object
  // goes at the next safe point.
  if (!r.live) return;
  r.live = false;
  PurgePairs(r.info.slot);
}

void PhysicsWorld::PurgePairs(int slot) {
  std::erase_if(previous_, [slot](const Pair& p) { return p.a == slot || p.b == slot; });
}

// ---- restructuring -----------------------------------------------------------------------

void PhysicsWorld::Restructure() {
  // Rounds until settled: a body leaving sends its parts back to be placed again.
  do {
    structureDirty_ = false;
    for (int s : dirtyBodies_) {
      BodyRec& b = bodies_[static_cast<std::size_t>(s)];
      b.live = b.rb && b.rb->isActiveAndEnabled();
      if (!b.live && b.inWorld) RemoveBody(b);
    }
    for (std::size_t i = 0; i < dirtyColliders_.size(); ++i) {
      const int s = dirtyColliders_[i];
      colliders_[static_cast<std::size_t>(s)].dirty = false;
      UpdateCollider(s);
    }
    dirtyColliders_.clear();
    std::sort(dirtyBodies_.begin(), dirtyBodies_.end());
    dirtyBodies_.erase(std::unique(dirtyBodies_.begin(), dirtyBodies_.end()), dirtyBodies_.end());
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i) {
      BodyRec& b = bodies_[static_cast<std::size_t>(dirtyBodies_[i])];
      b.dirty = false;
      if (b.live)
        RebuildBody(b);
      else if (b.inWorld)
        RemoveBody(b);
    }
    dirtyBodies_.clear();
  } while (!dirtyColliders_.empty() || !dirtyBodies_.empty());
  structureDirty_ = false;
  for (auto& j : joints_) {
    j.dirty = false;
    UpdateJoint(j);
  }
  dirtyJoints_.clear();
  liveBodies_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].inWorld) liveBodies_.push_back(static_cast<int>(i));
}

PhysicsWorld::ShapeParams PhysicsWorld::ParamsOf(const ColliderRec& r) const {
  ShapeParams p;
  const Collider& c = *r.c;
  p.isTrigger = c.isTrigger;
  p.center = c.center;
  p.layer = c.gameObject().layer;
  switch (r.shape) {
    case Shape::Box: p.size = static_cast<const BoxCollider&>(c).size; break;
    case Shape::Sphere: p.size = {static_cast<const SphereCollider&>(c).radius, 0, 0}; break;
    case Shape::Capsule: {
      const auto& k = static_cast<const CapsuleCollider&>(c);
      p.size = {k.radius, k.height, static_cast<float>(k.direction)};
      break;
    }
    case Shape::Mesh: p.mesh = static_cast<const MeshCollider&>(c).sharedMesh.get(); break;
    case Shape::Wheel: {
      const auto& w = static_cast<const WheelCollider&>(c);
      p.size = {w.radius, w.suspensionDistance, 0};
      p.isTrigger = false;
      break;
    }
    case Shape::Character: {
      const auto& k = static_cast<const CharacterController&>(c);
      p.size = {k.radius, k.height, 0};
      p.isTrigger = false;
      break;
    }
  }
  return p;
}

void PhysicsWorld::UpdateCollider(int slot) {
  ColliderRec& r = colliders_[slot];
  const bool live = r.c && r.c->isActiveAndEnabled();
  Mode mode = Mode::Out;
  int body = -1;
  ShapeParams params;
  if (live) {
    params = ParamsOf(r);
    if (r.shape == Shape::Character) {
      mode = Mode::Character;
    } else {
      Rigidbody* rb = r.c->gameObject().GetComponentInParent<Rigidbody>();
      const int bslot = rb ? SlotOf(*rb) : -1;
      if (bslot >= 0 && bodies_[bslot].live) body = bslot;
      if (r.shape == Shape::Wheel)
        mode = body >= 0 ? Mode::Wheel : Mode::Out;
      else if (body < 0)
        mode = Mode::Static;
      else if (params.isTrigger)
        mode = Mode::Follower;
      else if (r.shape == Shape::Mesh && !bodies_[body].rb->isKinematic) {
        Warn(*r.c, "a mesh collider cannot move with a dynamic body; left out");
        mode = Mode::Out;
        body = -1;
      } else
        mode = Mode::Child;
    }
    if (r.shape == Shape::Mesh && (!params.mesh || params.mesh->indices.size() < 3)) {
      if (mode != Mode::Out) Warn(*r.c, "mesh collider without triangles; left out");
      mode = Mode::Out;
      body = -1;
    }
  }
  // Out of the old place.
  RemoveColliderObject(r);
  DetachFromBody(r);
  r.mode = mode;
  r.body = body;
  r.built = params;
  if (r.c) r.c->attachedRigidbody_ = body >= 0 ? bodies_[body].rb : nullptr;
  r.info.layer = std::clamp(params.layer, 0, 31);
  r.info.trigger = params.isTrigger;
  r.info.body = body;
  r.info.mover = mode == Mode::Follower || mode == Mode::Character;
  r.info.dynamic = false;
  const bool wasLive = r.live;
  r.live = mode != Mode::Out;
  if (wasLive && !r.live) PurgePairs(slot);
  if (mode == Mode::Out) return;

  GameObject& o = r.c->gameObject();
  r.parentSeen = o.parent();
  const Vector3 scale = Abs(o.lossyScale());
  if (mode == Mode::Wheel) {
    bodies_[body].wheels.push_back(slot);
    return;
  }
  r.bt = MakeShape(r, scale);
  if (mode == Mode::Child) {
    bodies_[body].children.push_back(slot);
    if (!bodies_[body].dirty) bodies_[body].dirty = true, dirtyBodies_.push_back(body);
    return;
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(r.bt.get());
  obj->setUserPointer(&r.info);
  obj->setFriction(kFriction);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (params.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  // Asleep, a static object's box is not recomputed every step (a track of hundreds of
  // pieces), and still meets every awake body.
  obj->setActivationState(ISLAND_SLEEPING);
  if (mode == Mode::Follower || mode == Mode::Character) {
    flags = btCollisionObject::CF_KINEMATIC_OBJECT | (params.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
    obj->setActivationState(DISABLE_DEACTIVATION);
  }
  obj->setCollisionFlags(flags);
  r.object = std::move(obj);
  if (mode == Mode::Follower) {
    BodyRec& b = bodies_[body];
    b.followers.push_back(slot);
    // Pose relative to the body, taken when the body is (re)built.
    if (!b.dirty) b.dirty = true, dirtyBodies_.push_back(body);
  } else {
    PlaceObjectFromEngine(r);
  }
  const int group = 1 << r.info.layer;
  world_->addCollisionObject(r.object.get(), group, static_cast<int>(layerRows_[static_cast<std::size_t>(r.info.layer)]));
}

std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(ColliderRec& r, Vector3 scale) {
  const ShapeParams& p = r.built;
  std::unique_ptr<btCollisionShape> shape;
  switch (r.shape) {
    case Shape::Box: {
      const Vector3 half = Vector3::Scale(Abs(p.size), scale) * 0.5f;
      shape = std::make_unique<btBoxShape>(btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
      r.volume = 8 * half.x * half.y * half.z;
      break;
    }
    case Shape::Sphere: {
      const float radius = std::max(std::fabs(p.size.x) * AbsMax(scale), 1e-3f);
      shape = std::make_unique<btSphereShape>(radius);
      r.volume = 4.18879f * radius * radius * radius;
      break;
    }
    case Shape::Capsule:
    case Shape::Character: {
      const int dir = r.shape == Shape::Character ? 1 : std::clamp(static_cast<int>(p.size.z), 0, 2);
      const float along = dir == 0 ? scale.x : (dir == 1 ? scale.y : scale.z);
      const float across = dir == 0 ? std::max(scale.y, scale.z) : (dir == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
      const float radius = std::max(std::fabs(p.size.x) * across, 1e-3f);
      const float height = std::max(std::fabs(p.size.y) * along, 2 * radius);
      const float cyl = height - 2 * radius;
      if (dir == 0)
        shape = std::make_unique<btCapsuleShapeX>(radius, cyl);
      else if (dir == 1)
        shape = std::make_unique<btCapsuleShape>(radius, cyl);
      else
        shape = std::make_unique<btCapsuleShapeZ>(radius, cyl);
      r.volume = 3.14159f * radius * radius * (cyl + 4.0f / 3.0f * radius);
      break;
    }
    case Shape::Mesh: {
      const auto& mc = static_cast<const MeshCollider&>(*r.c);
      r.meshKeep = mc.sharedMesh;
      // The scaled copy lives with the record: the Bullet mesh refers to it.
      auto scaled = std::make_shared<PhysicsMesh>(*mc.sharedMesh);
      for (auto& v : scaled->vertices) v = Vector3::Scale(v, scale);
      const std::size_t tris = scaled->indices.size() / 3;
      for (auto& i : scaled->indices)
        if (i >= scaled->vertices.size()) i = 0;
      r.meshKeep = scaled;
      r.meshArray = std::make_unique<btTriangleIndexVertexArray>(
          static_cast<int>(tris), reinterpret_cast<int*>(const_cast<std::uint32_t*>(scaled->indices.data())),
          static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(scaled->vertices.size()),
          const_cast<float*>(&scaled->vertices[0].x), static_cast<int>(sizeof(Vector3)));
      shape = std::make_unique<btBvhTriangleMeshShape>(r.meshArray.get(), true);
      r.volume = 0;
      break;
    }
    case Shape::Wheel: break;
  }
  return shape;
}

void PhysicsWorld::RemoveColliderObject(ColliderRec& r) {
  if (r.object) {
    if (world_) world_->removeCollisionObject(r.object.get());
    r.object.reset();
  }
}

void PhysicsWorld::DetachFromBody(ColliderRec& r) {
  if (r.body < 0) {
    r.bt.reset();
    r.meshArray.reset();
    r.meshKeep.reset();
    return;
  }
  BodyRec& b = bodies_[r.body];
  const int slot = r.info.slot;
  const bool wasChild = std::find(b.children.begin(), b.children.end(), slot) != b.children.end();
  std::erase(b.children, slot);
  std::erase(b.followers, slot);
  std::erase(b.wheels, slot);
  if (wasChild) {
    // The compound refers to the child's shape: take it out before the shape goes. The
    // body is rebuilt before the next step or query.
    if (b.body && r.bt && b.body->getCollisionShape() == r.bt.get()) {
      // The body is this very shape: take it out of the world until it is rebuilt.
      if (b.inWorld) {
        if (b.rb) {
          b.rb->velocity_ = Vg(b.body->getLinearVelocity());
          b.rb->angularVelocity_ = Vg(b.body->getAngularVelocity());
        }
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
      }
      b.body->setCollisionShape(b.compound.get());
      b.shape = b.compound.get();
    }
    if (b.compound && r.bt) b.compound->removeChildShape(r.bt.get());
    if (!b.dirty) b.dirty = true, dirtyBodies_.push_back(r.body);
  }
  r.bt.reset();
  r.meshArray.reset();
  r.meshKeep.reset();
  r.body = -1;
}

btTransform PhysicsWorld::BodyTransformFromEngine(const BodyRec& b) const {
  const GameObject& o = b.rb->gameObject();
  const Quaternion q = o.rotation();
  const Vector3 origin = o.position() + q * b.com;
  return btTransform(Bt(q), Bt(origin));
}

void PhysicsWorld::UpdateBody(int slot) {
  BodyRec& b = bodies_[slot];
  if (!b.live) {
    if (b.inWorld) RemoveBody(b);
    return;
  }
  RebuildBody(b);
}

void PhysicsWorld::RemoveBody(BodyRec& b) {
  for (auto& j : joints_)
    if (j.constraint && (j.bodyA == b.info.slot || j.bodyB == b.info.slot)) RemoveJoint(j);
  if (b.body && b.inWorld && world_) world_->removeRigidBody(b.body.get());
  b.inWorld = false;
  if (b.rb) b.rb->world_ = nullptr;
  // Parts re-attach: to a body above, or as static colliders.
  for (int s : b.children) {
    colliders_[s].body = -1;
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  for (int s : b.followers) {
    RemoveColliderObject(colliders_[s]);
    colliders_[s].body = -1;
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  for (int s : b.wheels) {
    colliders_[s].body = -1;
    if (!colliders_[s].dirty) colliders_[s].dirty = true, dirtyColliders_.push_back(s), structureDirty_ = true;
  }
  if (b.compound) {
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  }
  b.children.clear();
  b.followers.clear();
  b.wheels.clear();
  b.body.reset();
  b.shape = nullptr;
  b.compound.reset();
}

void PhysicsWorld::RebuildBody(BodyRec& b) {
  Rigidbody& rb = *b.rb;
  GameObject& o = rb.gameObject();
  Vector3 velocity = rb.velocity_, angular = rb.angularVelocity_;
  for (auto& j : joints_)
    if (j.constraint && (j.bodyA == b.info.slot || j.bodyB == b.info.slot)) RemoveJoint(j);
  if (b.body) {
    if (b.inWorld) {
      velocity = Vg(b.body->getLinearVelocity());
      angular = Vg(b.body->getAngularVelocity());
      world_->removeRigidBody(b.body.get());
    }
    b.inWorld = false;
  }
  std::sort(b.children.begin(), b.children.end());
  std::sort(b.followers.begin(), b.followers.end());
  std::sort(b.wheels.begin(), b.wheels.end());

  // Centre of mass: set by code, or the volume-weighted centre of the solid parts.
  const Quaternion q = o.rotation();
  const Quaternion qi = q.inverse();
  Vector3 sum;
  float volume = 0;
  for (int s : b.children) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    r.localCenter = qi * (co.TransformPoint(r.built.center) - o.position());
    sum += r.localCenter * r.volume;
    volume += r.volume;
  }
  if (!rb.explicitCenterOfMass_) rb.centerOfMass_ = volume > 0 ? sum / volume : Vector3::zero();
  b.com = rb.centerOfMass_;

  auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
  const btTransform bodyT = BodyTransformFromEngine(b);
  const btTransform inv = bodyT.inverse();
  for (int s : b.children) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    r.local = inv * btTransform(Bt(co.rotation()), Bt(co.TransformPoint(r.built.center)));
    r.child = compound->getNumChildShapes();
    compound->addChildShape(r.local, r.bt.get());
  }
  for (int s : b.followers) {
    ColliderRec& r = colliders_[s];
    const GameObject& co = r.c->gameObject();
    r.local = inv * btTransform(Bt(co.rotation()), Bt(co.TransformPoint(r.built.center)));
    r.info.body = b.info.slot;
  }
  b.info.shapeless = b.children.empty();
  if (b.info.shapeless) {
    // Bullet needs a shape with a sane box even for a body that meets nothing.
    if (!b.placeholder) b.placeholder = std::make_unique<btSphereShape>(0.05f);
    compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
  }
  if (b.compound)
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
  b.compound = std::move(compound);
  b.shape = b.compound.get();
  if (b.children.size() == 1) {
    const btTransform& l = colliders_[b.children[0]].local;
    if (l.getOrigin().length2() < 1e-10f && std::fabs(l.getRotation().w()) > 1 - 1e-6f)
      b.shape = colliders_[b.children[0]].bt.get();
  }
  b.info.layer = std::clamp(o.layer, 0, 31);
  b.layer = o.layer;
  b.info.trigger = false;

  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo ci(1, nullptr, b.shape, btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b.info);
  } else {
    b.body->setCollisionShape(b.shape);
  }
  b.body->setFriction(kFriction);
  b.body->setRestitution(0);
  b.body->setWorldTransform(bodyT);
  b.body->setInterpolationWorldTransform(bodyT);
  b.body->setLinearVelocity(Bt(velocity));
  b.body->setAngularVelocity(Bt(angular));
  b.mass = -1;  // force the settings in
  rb.world_ = this;
  rb.slot_ = b.info.slot;
  ApplyBodySettings(b, true);
  PlaceFollowers(b);
  for (int s : b.wheels)
    if (colliders_[s].c) colliders_[s].c->attachedRigidbody_ = &rb;
}

void PhysicsWorld::ApplyBodySettings(BodyRec& b, bool force) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  const int layer = std::clamp(rb.gameObject().layer, 0, 31);
  const auto constraints = static_cast<std::uint32_t>(rb.constraints);
  bool readd = force || !b.inWorld;
  bool gravityDirty = force;
  if (force || rb.mass != b.mass || rb.isKinematic != b.kinematic || layer != b.layer) {
    if (rb.mass != b.mass && !(rb.mass > 0 && std::isfinite(rb.mass)))
      Warn(rb, "mass " + std::to_string(rb.mass) + " is not a positive number; the body is static");
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.layer = layer;
    b.info.layer = layer;
    b.isStatic = !rb.isKinematic && !(rb.mass > 0 && std::isfinite(rb.mass));
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      body.forceActivationState(DISABLE_DEACTIVATION);
    } else if (b.isStatic) {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      b.shape->calculateLocalInertia(rb.mass, inertia);
      body.setMassProps(rb.mass, inertia);
      body.forceActivationState(b.wheels.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      // Swept motion for bodies that move more than half their thickness in a step, so a
      // fast crate or a thrown part does not pass through a thin deck. Cars stand on their
      // wheels and are left to the contacts.
      btVector3 lo, hi;
      b.shape->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * 0.5f;
      const float thin = std::max(0.01f, std::min({half.x(), half.y(), half.z()}));
      body.setCcdMotionThreshold(b.wheels.empty() && !b.info.shapeless ? thin : 0.0f);
      body.setCcdSweptSphereRadius(0.8f * thin);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    b.info.mover = !b.isStatic;
    b.info.dynamic = !b.isStatic && !rb.isKinematic;
    readd = true;
    gravityDirty = true;
  }
  if (force || rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    if (!(std::isfinite(rb.drag) && rb.drag >= 0)) {
      Warn(rb, "refused drag " + std::to_string(rb.drag));
      rb.drag = b.drag >= 0 ? b.drag : 0;
    }
    if (!(std::isfinite(rb.angularDrag) && rb.angularDrag >= 0)) {
      Warn(rb, "refused angularDrag " + std::to_string(rb.angularDrag));
      rb.angularDrag = b.angularDrag >= 0 ? b.angularDrag : 0.05f;
    }
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    body.setDamping(BulletDamping(rb.drag, lastDt_), BulletDamping(rb.angularDrag, lastDt_));
  }
  if (force || constraints != b.constraints) {
    b.constraints = constraints;
    const auto f = [&](RigidbodyConstraints c) { return HasFlag(rb.constraints, c) ? 0.0f : 1.0f; };
    const btVector3 lin(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                        f(RigidbodyConstraints::FreezePositionZ));
    const btVector3 ang(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                        f(RigidbodyConstraints::FreezeRotationZ));
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
  }
  if (rb.useGravity != b.useGravity) gravityDirty = true;
  if (readd) {
    if (b.inWorld) world_->removeRigidBody(&body);
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    world_->addRigidBody(&body, 1 << layer, static_cast<int>(layerRows_[static_cast<std::size_t>(layer)]));
    b.inWorld = true;
    gravityDirty = true;
  }
  if (gravityDirty) {
    b.useGravity = rb.useGravity;
    body.setGravity(rb.useGravity ? gravity_ : btVector3(0, 0, 0));
  }
  if (!std::isfinite(rb.maxAngularVelocity) || rb.maxAngularVelocity < 0) {
    Warn(rb, "refused maxAngularVelocity " + std::to_string(rb.maxAngularVelocity));
    rb.maxAngularVelocity = 7.0f;
  }
}

void PhysicsWorld::PlaceFollowers(BodyRec& b) {
  if (b.followers.empty() || !b.body) return;
  const btTransform& t = b.body->getWorldTransform();
  for (int s : b.followers) {
    ColliderRec& r = colliders_[s];
    if (!r.object) continue;
    r.object->setWorldTransform(t * r.local);
    if (r.object->getBroadphaseHandle()) world_->updateSingleAabb(r.object.get());
  }
}

void PhysicsWorld::PlaceObjectFromEngine(ColliderRec& r) {
  if (!r.object || !r.c) return;
  const GameObject& o = r.c->gameObject();
  const Vector3 p = o.TransformPoint(r.built.center);
  const Quaternion q = r.mode == Mode::Character ? Quaternion::identity() : o.rotation();
  if (!FiniteV(p) || !FiniteQ(q)) {
    Warn(*r.c, "refused a non-finite pose " + Describe(p));
    return;
  }
  r.object->setWorldTransform(btTransform(Bt(q.normalized()), Bt(p)));
  if (r.object->getBroadphaseHandle()) world_->updateSingleAabb(r.object.get());
}

void PhysicsWorld::PlaceBodyFromEngine(BodyRec& b) {
  if (!b.body || !b.rb) return;
  GameObject& o = b.rb->gameObject();
  const Vector3 p = o.position();
  const Quaternion q = o.rotation();
  if (!FiniteV(p) || !FiniteQ(q)) {
    Warn(*b.rb, "refused a non-finite position " + Describe(p));
    const btTransform& t = b.body->getWorldTransform();
    const Quaternion bq = Vg(t.getRotation());
    o.SetPoseFromModule(Vg(t.getOrigin()) - bq * b.com, bq);
    return;
  }
  const btTransform t = BodyTransformFromEngine(b);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  if (b.info.dynamic) b.body->activate(true);
  if (b.body->getBroadphaseHandle()) world_->updateSingleAabb(b.body.get());
  PlaceFollowers(b);
}

void PhysicsWorld::Teleported(GameObject& o) {
  if (slots_.empty() || !world_) return;
  TeleportTree(o, o);
}

void PhysicsWorld::TeleportTree(GameObject& root, GameObject& at) {
  for (const auto& comp : at.components()) {
    const auto it = slots_.find(comp.get());
    if (it == slots_.end()) continue;
    if (dynamic_cast<Rigidbody*>(comp.get())) {
      BodyRec& b = bodies_[it->second];
      if (b.inWorld) PlaceBodyFromEngine(b);
    } else if (dynamic_cast<Collider*>(comp.get())) {
      ColliderRec& r = colliders_[it->second];
      if (r.mode == Mode::Static || r.mode == Mode::Character) {
        PlaceObjectFromEngine(r);
      } else if ((r.mode == Mode::Child || r.mode == Mode::Follower) && r.body >= 0) {
        // Moved relative to its body unless the body moved with it.
        const GameObject* bodyObject = &bodies_[r.body].rb->gameObject();
        bool bodyMoved = false;
        for (const GameObject* p = &root; p; p = p->parent())
          if (p == bodyObject) bodyMoved = true;
        if (!bodyMoved) MarkDirty(*r.c);
      }
    }
  }
  for (GameObject* child : at.children()) TeleportTree(root, *child);
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsWorld::SyncBeforeStep(float dt) {
  const Layers& layers = engine_.layers();
  for (int i = 0; i < 32; ++i) layerRows_[static_cast<std::size_t>(i)] = layers.CollisionMask(i);
  if (structureDirty_) Restructure();
  // Parts of moving bodies whose fields changed, or that were re-parented.
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    const auto check = [&](int s) {
      ColliderRec& r = colliders_[s];
      if (r.c && (r.c->gameObject().parent() != r.parentSeen || !(ParamsOf(r) == r.built))) MarkDirty(*r.c);
    };
    for (int s : b.children) check(s);
    for (int s : b.followers) check(s);
    for (int s : b.wheels)
      if (colliders_[s].c && colliders_[s].c->gameObject().parent() != colliders_[s].parentSeen) MarkDirty(*colliders_[s].c);
  }
  if (structureDirty_) Restructure();
  if (dt != lastDt_) {
    lastDt_ = dt;
    for (int slot : liveBodies_) bodies_[slot].drag = -1;  // damping depends on the step
  }
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    if (!b.rb) continue;
    ApplyBodySettings(b, false);
    b.preVelocity = Vg(b.body->getLinearVelocity());
    b.preAngular = Vg(b.body->getAngularVelocity());
  }
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    if (!b.rb) continue;
    PlaceFollowers(b);
    if (!b.wheels.empty()) RunWheels(b, dt);
  }
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0)) return;
  SyncBeforeStep(dt);
  world_->stepSimulation(dt, 0, dt);  // exactly one internal step
  WriteBack();
  CollectPairs();
  ComputeHash();
  ++steps_;
  if (stepObserver) stepObserver(steps_, stepHash_);
  Dispatch();
}

void PhysicsWorld::WriteBack() {
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    if (!b.rb || !b.body) continue;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.info.dynamic) {
      btVector3 w = body.getAngularVelocity();
      const float len = w.length();
      if (len > rb.maxAngularVelocity && len > 0) {
        w *= rb.maxAngularVelocity / len;
        body.setAngularVelocity(w);
      }
      if (body.isActive()) {
        const btTransform& t = body.getWorldTransform();
        const Quaternion q = Vg(t.getRotation());
        rb.gameObject().SetPoseFromModule(Vg(t.getOrigin()) - q * b.com, q);
      }
      rb.velocity_ = Vg(body.getLinearVelocity());
      rb.angularVelocity_ = Vg(w);
    } else {
      rb.velocity_ = rb.angularVelocity_ = Vector3::zero();
    }
    PlaceFollowers(b);
    for (int s : b.wheels) {
      ColliderRec& r = colliders_[s];
      if (!r.c || !r.live) continue;
      auto& wc = static_cast<WheelCollider&>(*r.c);
      const GameObject& wo = wc.gameObject();
      const Quaternion q = wo.rotation();
      const Vector3 up = q * Vector3::up();
      wc.posePosition_ = wo.TransformPoint(wc.center) - up * (std::max(0.0f, wc.suspensionDistance) - wc.compression_);
      wc.poseRotation_ = q * Quaternion::AngleAxis(wc.steerAngle, Vector3::up()) *
                         Quaternion::AngleAxis(wc.spinAngle_, Vector3::right());
      wc.hasPose_ = true;
    }
  }
}

void PhysicsWorld::RunWheels(BodyRec& b, float dt) {
  pushes_.clear();
  WheelForces(b, dt);
  btRigidBody& body = *b.body;
  for (const WheelPush& p : pushes_) {
    body.applyImpulse(p.suspension, p.at);
    body.applyImpulse(p.tyre, p.tyreAt);
    if (p.ground) {
      p.ground->applyImpulse(-(p.suspension + p.tyre), p.groundAt - p.ground->getWorldTransform().getOrigin());
      p.ground->activate(true);
    }
  }
}

void PhysicsWorld::WheelForces(BodyRec& b, float dt) {
  btRigidBody& body = *b.body;
  Rigidbody& rb = *b.rb;
  const btTransform& t = body.getWorldTransform();
  const float g = gravity_.length();
  const float sprung = b.info.dynamic ? rb.mass / static_cast<float>(b.wheels.size()) : 0.0f;
  for (int s : b.wheels) {
    ColliderRec& r = colliders_[s];
    if (!r.c || !r.live) continue;
    auto& w = static_cast<WheelCollider&>(*r.c);
    const auto sane = [&](float& v, float fallback, const char* name) {
      if (std::isfinite(v)) return;
      Warn(w, std::string("refused ") + name + " " + std::to_string(v));
      v = fallback;
    };
    sane(w.motorTorque, 0, "motorTorque");
    sane(w.brakeTorque, 0, "brakeTorque");
    sane(w.steerAngle, 0, "steerAngle");
    const float radius = std::isfinite(w.radius) && w.radius > 0.01f ? w.radius : 0.01f;
    const float travel = std::isfinite(w.suspensionDistance) && w.suspensionDistance > 0 ? w.suspensionDistance : 0.0f;
    const float wheelMass = std::isfinite(w.mass) && w.mass > 0.01f ? w.mass : 0.01f;
    const GameObject& wo = w.gameObject();
    const Quaternion q = wo.rotation();
    const Vector3 up = q * Vector3::up();
    const Vector3 hard = wo.TransformPoint(w.center);
    const float length = travel + radius;
    const btVector3 from = Bt(hard), to = Bt(hard - up * length);

    int groundSlot = -1;
    float fraction = 1;
    btVector3 groundNormal(0, 1, 0);
    Closest(from, to, layerRows_[static_cast<std::size_t>(std::clamp(wo.layer, 0, 31))], false, b.info.slot,
            groundSlot, fraction, groundNormal);

    WheelModel::Input in;
    in.omega = w.omega_;
    in.radius = radius;
    in.inertia = 0.5f * wheelMass * radius * radius;
    in.motorTorque = w.motorTorque;
    in.brakeTorque = w.brakeTorque;
    in.dampingRate = std::isfinite(w.wheelDampingRate) ? std::max(0.0f, w.wheelDampingRate) : 0.0f;
    in.quarterMass = std::max(sprung, 1.0f);
    in.forward = w.forwardFriction;
    in.sideways = w.sidewaysFriction;
    in.dt = dt;
    w.sprungMass_ = sprung;
    const float before = w.compression_;
    const bool wasGrounded = w.grounded_;
    if (groundSlot < 0) {
      w.grounded_ = false;
      w.compression_ = 0;
      w.hit_ = WheelHit{};
      const WheelModel::Output out = WheelModel::Solve(in);
      w.omega_ = out.omega;
    } else {
      const float dist = fraction * length;
      const float extension = std::clamp(dist - radius, 0.0f, travel);
      const float x = travel - extension;
      const float target = std::clamp(w.suspensionSpring.targetPosition, 0.0f, 1.0f) * travel;
      const float speed = wasGrounded ? (x - before) / dt : 0.0f;
      float load = sprung * g + w.suspensionSpring.spring * (x - target) + w.suspensionSpring.damper * speed;
      if (!std::isfinite(load) || load < 0) load = 0;
      const Vector3 n = Vg(groundNormal).normalized();
      const Vector3 p = Vg(from.lerp(to, fraction));
      const Vector3 heading = q * (Quaternion::AngleAxis(w.steerAngle, Vector3::up()) * Vector3::forward());
      Vector3 fwd = (heading - n * Vector3::Dot(heading, n)).normalized();
      if (fwd == Vector3::zero()) fwd = q * Vector3::forward();
      const Vector3 side = Vector3::Cross(n, fwd);
      const btVector3 rel = Bt(p) - t.getOrigin();
      Vector3 v = Vg(body.getVelocityInLocalPoint(rel));
      const ColliderRec& gr = colliders_[groundSlot];
      const btCollisionObject* groundObject = gr.object ? gr.object.get() : (gr.body >= 0 ? bodies_[gr.body].body.get() : nullptr);
      const btRigidBody* ground = btRigidBody::upcast(groundObject);
      const auto* groundInfo = groundObject ? static_cast<const ObjectInfo*>(groundObject->getUserPointer()) : nullptr;
      const bool dynamicGround = ground && groundInfo && groundInfo->dynamic;
      if (ground && groundInfo && groundInfo->mover)
        v -= Vg(ground->getVelocityInLocalPoint(Bt(p) - ground->getWorldTransform().getOrigin()));
      in.vx = Vector3::Dot(v, fwd);
      in.vy = Vector3::Dot(v, side);
      if (rb.useGravity) {
        in.ax = Vector3::Dot(Vg(gravity_), fwd);
        in.ay = Vector3::Dot(Vg(gravity_), side);
      }
      in.load = load;
      const WheelModel::Output out = WheelModel::Solve(in);
      w.omega_ = out.omega;
      w.grounded_ = true;
      w.compression_ = x;
      w.hit_.point = p;
      w.hit_.normal = n;
      w.hit_.forwardDir = fwd;
      w.hit_.sidewaysDir = side;
      w.hit_.force = load;
      w.hit_.forwardSlip = out.forwardSlip;
      w.hit_.sidewaysSlip = out.sidewaysSlip;
      w.hit_.collider = colliders_[groundSlot].c;
      if (b.info.dynamic) {
        // Applied once every wheel has read the body's velocity: no wheel sees another's push.
        WheelPush push;
        push.suspension = Bt(n * (load * dt));
        push.tyre = Bt((fwd * out.fx + side * out.fy) * dt);
        push.at = rel;
        push.tyreAt = rel + Bt(n * w.forceAppPointDistance);
        push.ground = dynamicGround ? const_cast<btRigidBody*>(ground) : nullptr;
        push.groundAt = Bt(p);
        pushes_.push_back(push);
      }
    }
    w.rpm_ = w.omega_ * 60.0f / (2.0f * std::numbers::pi_v<float>);
    w.spinAngle_ = std::fmod(w.spinAngle_ + w.omega_ * dt * kRadToDeg, 360.0f);
  }
}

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

void PhysicsWorld::ComputeHash() {
  std::uint64_t h = 1469598103934665603ull;
  for (int slot : liveBodies_) {
    const BodyRec& b = bodies_[slot];
    if (!b.info.dynamic || !b.body) continue;
    HashWord(h, static_cast<std::uint32_t>(slot));
    const btTransform& t = b.body->getWorldTransform();
    HashVec(h, t.getOrigin());
    for (int r = 0; r < 3; ++r) HashVec(h, t.getBasis()[r]);  // the orientation, as Bullet keeps it
    HashVec(h, b.body->getLinearVelocity());
    HashVec(h, b.body->getAngularVelocity());
  }
  stepHash_ = h;
}

// ---- joints ----------------------------------------------------------------------------------

void PhysicsWorld::RemoveJoint(JointRec& j) {
  if (j.constraint) {
    if (world_) world_->removeConstraint(j.constraint.get());
    j.constraint.reset();
  }
  j.bodyA = j.bodyB = -1;
}

void PhysicsWorld::UpdateJoint(JointRec& j) {
  ConfigurableJoint* joint = j.joint;
  int a = -1, b = -1;
  bool live = joint && joint->isActiveAndEnabled();
  if (live) {
    Rigidbody* own = joint->gameObject().GetComponent<Rigidbody>();
    a = own ? SlotOf(*own) : -1;
    live = a >= 0 && bodies_[a].inWorld;
    if (Rigidbody* other = joint->connectedBody.get()) {
      b = SlotOf(*other);
      live = live && b >= 0 && bodies_[b].inWorld && b != a;
    }
  }
  if (!live) {
    RemoveJoint(j);
    return;
  }
  if (j.constraint && j.bodyA == a && j.bodyB == b) return;
  RemoveJoint(j);
  BodyRec& A = bodies_[a];
  const GameObject& o = joint->gameObject();
  const btVector3 pivot = Bt(o.TransformPoint(joint->anchor));
  const btTransform world(Bt(o.rotation()), pivot);
  const btTransform frameA = A.body->getWorldTransform().inverse() * world;
  std::unique_ptr<btGeneric6DofSpring2Constraint> c;
  // Yaw (y) must not be the middle Euler axis, which is limited to ±90°: order y, x, z.
  if (b >= 0) {
    const btTransform frameB = bodies_[b].body->getWorldTransform().inverse() * world;
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, *bodies_[b].body, frameA, frameB, RO_YXZ);
  } else {
    c = std::make_unique<btGeneric6DofSpring2Constraint>(*A.body, frameA, RO_YXZ);
  }
  const auto limit = [](ConfigurableJointMotion m, float range, float& lo, float& hi) {
    switch (m) {
      case ConfigurableJointMotion::Locked: lo = hi = 0; break;
      case ConfigurableJointMotion::Limited: lo = -std::fabs(range); hi = std::fabs(range); break;
      case ConfigurableJointMotion::Free: lo = 1; hi = -1; break;
    }
  };
  float lo = 0, hi = 0;
  limit(joint->xMotion, joint->linearLimit, lo, hi);
  c->setLimit(0, lo, hi);
  limit(joint->yMotion, joint->linearLimit, lo, hi);
  c->setLimit(1, lo, hi);
  limit(joint->zMotion, joint->linearLimit, lo, hi);
  c->setLimit(2, lo, hi);
  limit(joint->angularXMotion, joint->angularXLimit * kDegToRad, lo, hi);
  c->setLimit(3, lo, hi);
  limit(joint->angularYMotion, joint->angularYLimit * kDegToRad, lo, hi);
  c->setLimit(4, lo, hi);
  limit(joint->angularZMotion, joint->angularZLimit * kDegToRad, lo, hi);
  c->setLimit(5, lo, hi);
  world_->addConstraint(c.get(), true);
  j.constraint = std::move(c);
  j.bodyA = a;
  j.bodyB = b;
}

// ---- queries -----------------------------------------------------------------------------

int PhysicsWorld::ColliderOfHit(const btCollisionObject* o, int childIndex) const {
  const auto* info = o ? static_cast<const ObjectInfo*>(o->getUserPointer()) : nullptr;
  if (!info) return -1;
  if (info->kind == Kind::Collider) return info->slot;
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
void PhysicsWorld::CastRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers,
                           int excludeBody, Visit&& visit) const {
  candidates_.clear();
  BroadphaseRay ray(from, to, candidates_);
  broadphase_->rayTest(from, to, ray);
  for (const btCollisionObject* o : candidates_) {
    if (!Usable(o, mask, triggers, excludeBody, -1)) continue;
    const auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    float f;
    btVector3 n;
    if (info->kind == Kind::Collider) {
      if (RayShape(info->slot, o->getWorldTransform(), from, to, f, n)) visit(info->slot, f, n);
      continue;
    }
    const BodyRec& b = bodies_[info->slot];
    for (int s : b.children)
      if (HitAllowed(s, mask, triggers) && RayShape(s, o->getWorldTransform() * colliders_[s].local, from, to, f, n))
        visit(s, f, n);
  }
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
  const btCollisionObject* owner = r.object ? r.object.get() : bodies_[r.body].body.get();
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
                           int excludeBody, int& slot, float& fraction, btVector3& normal) const {
  slot = -1;
  fraction = 2;
  CastRay(from, to, mask, triggers, excludeBody, [&](int s, float f, const btVector3& n) {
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
  if (!Closest(from, to, mask, HitsTriggers(triggers), -1, slot, f, n)) return false;
  if (hit) FillHit(slot, from.lerp(to, f), n, f * length, *hit);
  return true;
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

// ---- character controller ----------------------------------------------------------------

CollisionFlags PhysicsWorld::Move(CharacterController& cc, Vector3 motion) {
  GameObject& o = cc.gameObject();
  const double dt = engine_.time().deltaTime;
  if (!FiniteV(motion)) {
    Warn(cc, "refused a non-finite move " + Describe(motion));
    return CollisionFlags::None;
  }
  if (structureDirty_) Restructure();
  const int slot = SlotOf(cc);
  ColliderRec* r = slot >= 0 ? &colliders_[slot] : nullptr;
  if (!r || !r->live || r->mode != Mode::Character || !r->bt) {
    o.SetPosition(o.position() + motion);
    cc.flags_ = CollisionFlags::None;
    cc.velocity_ = dt > 0 ? motion / static_cast<float>(dt) : Vector3::zero();
    return cc.flags_;
  }
  const auto& shape = static_cast<const btConvexShape&>(*r->bt);
  const std::uint32_t mask = engine_.layers().CollisionMask(std::clamp(o.layer, 0, 31));
  const float skin = std::max(0.001f, cc.skinWidth);
  const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
  const Vector3 start = o.TransformPoint(cc.center);
  Vector3 pos = start;
  CollisionFlags flags = CollisionFlags::None;
  const float halfHeight = std::max(cc.height, 2 * cc.radius) * 0.5f;
  btVector3 hitPoint;
  const auto sweep = [&](Vector3 delta, btVector3& n) {
    // Moves as far as it can along delta, stopping skin short of what it hits.
    const float len = delta.magnitude();
    if (len < 1e-6f) return false;
    float f = 1;
    const btTransform from(btQuaternion::getIdentity(), Bt(pos));
    const btTransform to(btQuaternion::getIdentity(), Bt(pos + delta));
    const bool hit = ClosestSweep(shape, from, to, slot, mask, f, n, hitPoint);
    if (!hit) {
      pos += delta;
      return false;
    }
    const float travel = std::max(0.0f, f * len - skin);
    pos += delta * (travel / len);
    return true;
  };

  // One attempt: up (the motion's rise, plus the step height when walking), across with
  // sliding, down again. False when it ends standing on something higher than a step.
  const auto attempt = [&](float stepHeight) {
    pos = start;
    flags = CollisionFlags::None;
    btVector3 n;
    const Vector3 horizontal{motion.x, 0, motion.z};
    float lift = horizontal.magnitude() > 1e-6f ? stepHeight : 0.0f;
    const float rise = std::max(0.0f, motion.y);
    if (sweep({0, lift + rise, 0}, n)) flags = flags | CollisionFlags::Above;
    lift = std::max(0.0f, pos.y - start.y - rise);
    Vector3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.magnitude() > 1e-5f; ++i) {
      const Vector3 before = pos;
      if (!sweep(remaining, n)) break;
      const Vector3 nv = Vg(n);
      remaining = remaining - (pos - before);
      // An edge higher than a step is a wall, whatever the slant of the contact.
      const bool tooHigh = hitPoint.y() - (start.y - halfHeight) > cc.stepOffset + skin;
      if (nv.y >= cosLimit && !tooHigh) {
        flags = flags | CollisionFlags::Below;
        remaining = remaining - nv * Vector3::Dot(remaining, nv);  // along the slope
      } else {
        flags = flags | CollisionFlags::Sides;
        const Vector3 wall = Vector3{nv.x, 0, nv.z}.normalized();
        remaining = remaining - wall * Vector3::Dot(remaining, wall);
        remaining.y = std::min(0.0f, remaining.y);
      }
    }
    const float drop = lift + std::max(0.0f, -motion.y);
    if (drop > 0 && sweep({0, -drop, 0}, n)) {
      if (hitPoint.y() - (start.y - halfHeight) > cc.stepOffset + skin && lift > 0) return false;
      flags = flags | (Vg(n).y >= cosLimit ? CollisionFlags::Below : CollisionFlags::Sides);
    }
    return true;
  };
  if (motion.magnitude() >= cc.minMoveDistance && !attempt(std::max(0.0f, cc.stepOffset))) attempt(0);
  if (!HasFlag(flags, CollisionFlags::Below) && motion.y <= 0) {
    // Standing: ground within the skin counts.
    float f = 1;
    btVector3 n;
    const btTransform from(btQuaternion::getIdentity(), Bt(pos));
    const btTransform to(btQuaternion::getIdentity(), Bt(pos + Vector3{0, -2 * skin, 0}));
    if (ClosestSweep(shape, from, to, slot, mask, f, n, hitPoint) && Vg(n).y >= cosLimit) flags = flags | CollisionFlags::Below;
  }
  cc.flags_ = flags;
  cc.velocity_ = dt > 0 ? (pos - start) / static_cast<float>(dt) : Vector3::zero();
  o.SetPosition(o.position() + (pos - start));
  return flags;
}

// ---- bodies by slot ----------------------------------------------------------------------------

void PhysicsWorld::SetVelocity(int slot, Vector3 v) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  b.body->setLinearVelocity(Bt(v) * b.body->getLinearFactor());
  b.body->activate(true);
  b.rb->velocity_ = Vg(b.body->getLinearVelocity());
}

void PhysicsWorld::SetAngularVelocity(int slot, Vector3 w) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  b.body->setAngularVelocity(Bt(w) * b.body->getAngularFactor());
  b.body->activate(true);
  b.rb->angularVelocity_ = Vg(b.body->getAngularVelocity());
}

void PhysicsWorld::ApplyForce(int slot, Vector3 force, Vector3 worldPoint, bool atPoint, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  btRigidBody& body = *b.body;
  btVector3 f = Bt(force);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= b.rb->mass;
  const btVector3 rel = atPoint ? Bt(worldPoint) - body.getWorldTransform().getOrigin() : btVector3(0, 0, 0);
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    if (atPoint)
      body.applyForce(f, rel);
    else
      body.applyCentralForce(f);
  } else {
    if (atPoint)
      body.applyImpulse(f, rel);
    else
      body.applyCentralImpulse(f);
    b.rb->velocity_ = Vg(body.getLinearVelocity());
    b.rb->angularVelocity_ = Vg(body.getAngularVelocity());
  }
  body.activate(true);
}

void PhysicsWorld::ApplyTorque(int slot, Vector3 torque, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  btRigidBody& body = *b.body;
  btVector3 t = Bt(torque);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Angular acceleration or velocity change: scale by the world inertia tensor.
    const btVector3 local = body.getInvInertiaDiagLocal();
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    btVector3 l = basis.transpose() * t;
    l = btVector3(local.x() > 0 ? l.x() / local.x() : 0, local.y() > 0 ? l.y() / local.y() : 0,
                  local.z() > 0 ? l.z() / local.z() : 0);
    t = basis * l;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    body.applyTorque(t);
  } else {
    body.applyTorqueImpulse(t);
    b.rb->angularVelocity_ = Vg(body.getAngularVelocity());
  }
  body.activate(true);
}

void PhysicsWorld::Explode(int slot, float force, Vector3 centre, float radius, float upwards, ForceMode mode) {
  BodyRec& b = bodies_[slot];
  if (!b.inWorld || !b.info.dynamic) return;
  btRigidBody& body = *b.body;
  const btTransform& t = body.getWorldTransform();
  // The point of the body's shapes nearest the centre; the centre of mass when inside.
  btVector3 best = t.getOrigin();
  float bestDist = (Bt(centre) - best).length();
  bool inside = false;
  for (int s : b.children) {
    const ColliderRec& r = colliders_[s];
    if (!r.bt) continue;
    const btTransform world = t * r.local;
    const btVector3 local = world.invXform(Bt(centre));
    btVector3 closest = local;
    bool in = false;
    if (r.shape == Shape::Box) {
      const btVector3 h = static_cast<const btBoxShape&>(*r.bt).getHalfExtentsWithMargin();
      closest = btVector3(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                          std::clamp(local.z(), -h.z(), h.z()));
      in = closest == local;
    } else if (r.shape == Shape::Sphere) {
      const float rad = static_cast<const btSphereShape&>(*r.bt).getRadius();
      in = local.length() <= rad;
      if (!in) closest = local.normalized() * rad;
    } else if (r.shape == Shape::Capsule) {
      const auto& c = static_cast<const btCapsuleShape&>(*r.bt);
      const int axis = c.getUpAxis();
      btVector3 seg(0, 0, 0);
      seg[axis] = std::clamp(local[axis], -c.getHalfHeight(), c.getHalfHeight());
      const btVector3 off = local - seg;
      in = off.length() <= c.getRadius();
      if (!in) closest = seg + off.normalized() * c.getRadius();
    }
    if (in) {
      inside = true;
      break;
    }
    const btVector3 w = world * closest;
    const float d = (w - Bt(centre)).length();
    if (d < bestDist) bestDist = d, best = w;
  }
  if (inside) best = t.getOrigin(), bestDist = 0;
  if (radius > 0 && bestDist > radius) return;
  const float scale = radius > 0 ? 1.0f - bestDist / radius : 1.0f;
  const btVector3 apparent = Bt(centre) - btVector3(0, upwards, 0);
  btVector3 dir = best - apparent;
  dir = dir.length2() > 1e-12f ? dir.normalized() : btVector3(0, 1, 0);
  const Vector3 push = Vg(dir * (force * scale));
  ApplyForce(slot, push, Vg(best), true, mode);
}

bool PhysicsWorld::IsSleeping(int slot) const {
  const BodyRec& b = bodies_[slot];
  return b.inWorld && b.info.dynamic && !b.body->isActive();
}

void PhysicsWorld::WakeUp(int slot) {
  BodyRec& b = bodies_[slot];
  if (b.inWorld && b.info.dynamic) b.body->activate(true);
}

void PhysicsWorld::CenterOfMassChanged(int slot) {
  if (bodies_[slot].rb) MarkDirty(*bodies_[slot].rb);
}

// ---- settings and observation -----------------------------------------------------------------

Vector3 PhysicsWorld::gravity() const { return Vg(gravity_); }

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!FiniteV(g)) {
    engine_.log().Warning("Physics: refused gravity " + Describe(g));
    return;
  }
  gravity_ = Bt(g);
  world_->setGravity(gravity_);
  for (auto& b : bodies_)
    if (b.inWorld && b.rb && b.rb->useGravity) b.body->setGravity(gravity_);
}

PhysicsStats PhysicsWorld::stats() const {
  PhysicsStats s;
  for (const auto& b : bodies_) s.bodies += b.inWorld ? 1 : 0;
  for (const auto& r : colliders_) s.colliders += r.live ? 1 : 0;
  s.contacts = contactPairs_;
  s.triggerPairs = triggerPairs_;
  s.steps = steps_;
  s.stepHash = stepHash_;
  return s;
}

std::vector<BodyInfo> PhysicsWorld::Bodies() const {
  std::vector<BodyInfo> out;
  for (int slot : liveBodies_) {
    const BodyRec& b = bodies_[slot];
    if (!b.rb) continue;
    BodyInfo i;
    i.path = b.rb->gameObject().Path();
    i.position = b.rb->gameObject().position();
    i.velocity = b.rb->velocity();
    i.kinematic = b.rb->isKinematic;
    i.sleeping = IsSleeping(slot);
    out.push_back(std::move(i));
  }
  return out;
}

void PhysicsWorld::Warn(const Component& c, const std::string& what) const {
  engine_.log().Warning("Physics: '" + c.gameObject().Path() + "': " + what);
}

}  // namespace vg
