// The physics world's merged statics: static solid colliders gathered by layer and ground
// square into compound objects. Bullet walks every object of the world each step, so a
// track of thousands of pieces would otherwise cost in proportion to its length; as a few
// compounds with a tree of their children it costs what the car is near.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Collider.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"

namespace vg {
namespace {

// Side of the ground square that one batch covers. Larger squares mean fewer objects for
// Bullet to walk; smaller ones fewer children for a body's contact test to look through.
constexpr float kBatchSquare = 200.0f;
constexpr std::int64_t kSquareLimit = 1 << 26;

std::uint64_t AreaKey(int layer, const btVector3& at) {
  const auto square = [](float v) {
    const auto s = static_cast<std::int64_t>(std::floor(v / kBatchSquare));
    return static_cast<std::uint64_t>(std::clamp(s, -kSquareLimit, kSquareLimit - 1) + kSquareLimit);
  };
  return (static_cast<std::uint64_t>(layer) << 54) | (square(at.x()) << 27) | square(at.z());
}

}  // namespace

bool PhysicsWorld::Mergeable(const ColliderRec& r, const ShapeParams& params) const {
  if (!mergeStatics || r.ownObject || params.isTrigger) return false;
  // Meshes stay whole: a mesh's triangle index would hide its child index in contacts.
  return r.shape == Shape::Box || r.shape == Shape::Sphere || r.shape == Shape::Capsule;
}

bool PhysicsWorld::JoinBatch(ColliderRec& r) {
  const GameObject& o = r.c->gameObject();
  const Vector3 p = o.TransformPoint(r.built.center);
  const Quaternion q = o.rotation();
  if (!FiniteV(p) || !FiniteQ(q)) return false;  // its own object refuses the pose with a warning
  r.local = btTransform(Bt(q.normalized()), Bt(p));
  const std::uint64_t key = AreaKey(r.info.layer, r.local.getOrigin());
  auto [it, created] = batchByArea_.try_emplace(key, static_cast<int>(batches_.size()));
  if (created) {
    BatchRec& g = batches_.emplace_back();
    g.info.kind = Kind::Batch;
    g.info.slot = it->second;
    g.info.layer = r.info.layer;
    g.compound = std::make_unique<btCompoundShape>(true);
    g.object = std::make_unique<btCollisionObject>();
    g.object->setCollisionShape(g.compound.get());
    g.object->setUserPointer(&g.info);
    g.object->setFriction(kFriction);
    g.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    g.object->setActivationState(ISLAND_SLEEPING);
  }
  BatchRec& g = batches_[static_cast<std::size_t>(it->second)];
  r.batch = it->second;
  g.pending.push_back(r.info.slot);
  if (!g.dirty) g.dirty = true, dirtyBatches_.push_back(r.batch);
  return true;
}

void PhysicsWorld::LeaveBatch(ColliderRec& r) {
  if (r.batch < 0) return;
  BatchRec& g = batches_[static_cast<std::size_t>(r.batch)];
  const int slot = r.info.slot;
  const auto index = static_cast<std::size_t>(r.child);
  if (r.child >= 0 && index < g.members.size() && g.members[index] == slot) {
    // Out of the compound before its shape goes; Bullet moves the last child into its place.
    g.compound->removeChildShapeByIndex(r.child);
    g.members[index] = g.members.back();
    colliders_[static_cast<std::size_t>(g.members[index])].child = r.child;
    g.members.pop_back();
  } else {
    std::erase(g.pending, slot);
  }
  r.child = -1;
  if (!g.dirty) g.dirty = true, dirtyBatches_.push_back(r.batch);
  r.batch = -1;
}

void PhysicsWorld::FlushBatches() {
  std::sort(dirtyBatches_.begin(), dirtyBatches_.end());
  for (int slot : dirtyBatches_) {
    BatchRec& g = batches_[static_cast<std::size_t>(slot)];
    g.dirty = false;
    if (!g.pending.empty()) {
      std::sort(g.pending.begin(), g.pending.end());
      for (int s : g.pending) {
        ColliderRec& r = colliders_[static_cast<std::size_t>(s)];
        r.child = static_cast<int>(g.members.size());
        g.compound->addChildShape(r.local, r.bt.get());
        g.members.push_back(s);
      }
      // Children come in track order, which leaves the tree lopsided; rebuilt top-down it
      // answers a body's contact test and a ray in a few levels.
      if (g.pending.size() > 1) g.compound->getDynamicAabbTree()->optimizeTopDown(8);
      g.pending.clear();
    }
    if (g.members.empty()) {
      if (g.inWorld) world_->removeCollisionObject(g.object.get());
      g.inWorld = false;
      continue;
    }
    g.compound->recalculateLocalAabb();
    if (g.inWorld) {
      world_->updateSingleAabb(g.object.get());
    } else {
      const int layer = g.info.layer;
      world_->addCollisionObject(g.object.get(), 1 << layer, static_cast<int>(layerRows_[static_cast<std::size_t>(layer)]));
      g.inWorld = true;
    }
  }
  dirtyBatches_.clear();
}

void PhysicsWorld::RemoveBatches() {
  for (auto& g : batches_) {
    if (g.inWorld && world_) world_->removeCollisionObject(g.object.get());
    g.inWorld = false;
  }
}

const btCollisionObject* PhysicsWorld::ObjectOf(const ColliderRec& r) const {
  if (r.object) return r.object.get();
  if (r.batch >= 0) return batches_[static_cast<std::size_t>(r.batch)].object.get();
  if (r.body >= 0) return bodies_[static_cast<std::size_t>(r.body)].body.get();
  return nullptr;
}

}  // namespace vg
