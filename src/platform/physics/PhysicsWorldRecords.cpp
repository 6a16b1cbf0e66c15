// The physics world's records: colliders, bodies and joints taken in from the components,
// and the restructuring that turns their changes into Bullet objects at safe points.
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace vg {

// ---- records -------------------------------------------------------------------------------

int PhysicsWorld::SlotOf(const Component& c) const {
  // One map serves all three record lists, so a slot means nothing without the component's kind:
  // callers repeat the dynamic_cast to choose between colliders_, bodies_ and joints_. -1 stands
  // for a component that was never recorded or has been destroyed.
  const auto it = slots_.find(&c);
  return it == slots_.end() ? -1 : it->second;
}

// Attaching only records the component and marks it dirty; no Bullet object is made until
// Restructure. Components of other kinds, and bare colliders, get no slot, so the later calls for
// them return early on -1.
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
    // The slot is the index the record is about to take. Destroyed nulls a record's pointer
    // instead of erasing the record, so slots held in other records and in the dirty lists keep
    // their meaning.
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
  StaticsChanged();
  if (dynamic_cast<Collider*>(&c)) {
    // The dirty flag guards the list: a collider changed five times before the next restructuring
    // is queued once.
    if (!colliders_[slot].dirty) colliders_[slot].dirty = true, dirtyColliders_.push_back(slot);
  } else if (dynamic_cast<Rigidbody*>(&c)) {
    if (!bodies_[slot].dirty) bodies_[slot].dirty = true, dirtyBodies_.push_back(slot);
    // A body coming, going or changing can alter where every collider below it belongs, from child
    // to static for example, so those are placed again too.
    MarkSubtreeDirty(c.gameObject());
  } else {
    if (!joints_[slot].dirty) joints_[slot].dirty = true, dirtyJoints_.push_back(slot);
  }
}

void PhysicsWorld::MarkSubtreeDirty(GameObject& o) {
  for (const auto& comp : o.components()) {
    // Nested rigidbodies do not stop the walk. A collider that belongs to a deeper body is merely
    // placed again, and UpdateCollider finds its owner afresh.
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
  // A collider stops counting at once, while its Bullet object waits for Restructure. For a body,
  // clearing live makes UpdateCollider treat it as absent when it looks for an owner.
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
  // Must come first: MarkDirty looks the component up in slots_, and for a rigidbody also walks
  // its game object. The queued record then reaches Restructure with a null pointer, which counts
  // as not live and has its Bullet parts removed.
  MarkDirty(c);
  if (dynamic_cast<Collider*>(&c)) {
    Leave(colliders_[slot]);
    colliders_[slot].c = nullptr;
  } else if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
    bodies_[slot].live = false;
    bodies_[slot].rb = nullptr;
    nearCaches_.erase(rb);  // its wheels' kept statics
    rb->world_ = nullptr;
    rb->slot_ = -1;
  } else {
    joints_[slot].joint = nullptr;
  }
  // Last, since the address may later be reused by another component, which must then get a slot
  // of its own.
  slots_.erase(&c);
}

void PhysicsWorld::ObjectActivated(GameObject&) {}
void PhysicsWorld::ObjectDeactivated(GameObject&) {}

void PhysicsWorld::Leave(ColliderRec& r) {
  // Out of the world at once for events and queries, without an exit; the Bullet object
  // goes at the next safe point.
  if (!r.live) return;
  // Clearing live here also means UpdateCollider sees wasLive as false later and does not purge
  // the pairs a second time.
  r.live = false;
  StaticsChanged();
  PurgePairs(r.info.slot);
}

void PhysicsWorld::StaticsChanged() {
  // Any change to what a gather may meet: every owner's kept statics are refilled.
  ++staticRevision_;
}

void PhysicsWorld::PurgePairs(int slot) {
  // The slot may stand on either side of a pair, so both ends are compared.
  std::erase_if(previous_, [slot](const Pair& p) { return p.a == slot || p.b == slot; });
}

// ---- restructuring -----------------------------------------------------------------------

void PhysicsWorld::Restructure() {
  StaticsChanged();
  // Rounds until settled: a body leaving sends its parts back to be placed again.
  do {
    structureDirty_ = false;
    // Body liveness is settled before any collider is placed, because UpdateCollider reads it to
    // choose between child, follower, wheel and static. The dirty flags stay set, so
    // UpdateCollider does not queue these bodies twice.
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
    // Placing colliders may have queued more bodies. Sorting makes the rebuild order follow the
    // slots and not the order of the changes: 5, 2 becomes 2, 5.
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
  // All joints are gone through, not just the dirty ones, since a body that a joint connects may
  // have been rebuilt or removed without the joint itself being marked.
  for (auto& j : joints_) {
    j.dirty = false;
    UpdateJoint(j);
  }
  dirtyJoints_.clear();
  // Batches are flushed after the rounds, when every collider has joined or left its batch.
  FlushBatches();
  liveBodies_.clear();
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (bodies_[i].inWorld) liveBodies_.push_back(static_cast<int>(i));
}

// Needs a non-null r.c. The size field is packed by shape: full extents for a box, radius alone
// for a sphere, radius and height for a character, radius and suspension distance for a wheel, and
// radius, height and axis for a capsule. Wheels and characters are never triggers, whatever the
// component says.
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

// Places one collider from scratch: choose its mode from the component's present state, tear down
// the old place, then build the new one. A destroyed or inactive collider goes through the same
// teardown and ends in Mode::Out.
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
      // A disabled rigidbody does not count as an owner, so its solid colliders stand in the world
      // as static ones. A wheel without a live body is left out, having nothing to carry it.
      if (bslot >= 0 && bodies_[bslot].live) body = bslot;
      if (r.shape == Shape::Wheel)
        mode = body >= 0 ? Mode::Wheel : Mode::Out;
      else if (body < 0)
        mode = Mergeable(r, params) ? Mode::Merged : Mode::Static;
      else if (params.isTrigger)
        mode = Mode::Follower;
      else if (r.shape == Shape::Mesh && !bodies_[body].rb->isKinematic) {
        // Bullet's triangle mesh shape is meant for static or kinematic objects only, so a mesh is
        // accepted as a child just when the body is kinematic.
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
  LeaveBatch(r);
  // Has to follow the removal of the collision object, which points at the shape freed here, and
  // precede the assignment of r.body, which still names the old owner.
  DetachFromBody(r);
  r.mode = mode;
  r.body = body;
  r.built = params;
  if (r.c) r.c->SetAttachedRigidbody(body >= 0 ? bodies_[body].rb : nullptr, ColliderBodyKey{});
  // The layer is used below both as a shift count and as an index into layerRows_, so it must stay
  // within 0 to 31.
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
  // Mirrored objects have negative scale factors, while the shape sizes need magnitudes.
  const Vector3 scale = Abs(o.lossyScale());
  // Wheels get no Bullet shape or object; the body only lists their slots.
  if (mode == Mode::Wheel) {
    bodies_[body].wheels.push_back(slot);
    return;
  }
  r.bt = MakeShape(r, scale);
  if (mode == Mode::Merged) {
    // When the batch does not take the collider, it falls through and gets a static object of its
    // own.
    if (JoinBatch(r)) return;
    r.mode = mode = Mode::Static;
  }
  if (mode == Mode::Child) {
    bodies_[body].children.push_back(slot);
    // The shape enters the body's compound only when the body is rebuilt, which happens later in
    // the same restructuring round.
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
    // The kinematic flag replaces the static one rather than joining it, and sleep is turned off
    // because these objects are moved from outside the simulation.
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
  // Group is the collider's own layer bit, mask the row of layers it meets: layer 5 gives group
  // 32.
  const int group = 1 << r.info.layer;
  world_->addCollisionObject(r.object.get(), group, static_cast<int>(layerRows_[static_cast<std::size_t>(r.info.layer)]));
}

std::unique_ptr<btCollisionShape> PhysicsWorld::MakeShape(ColliderRec& r, Vector3 scale) {
  const ShapeParams& p = r.built;
  std::unique_ptr<btCollisionShape> shape;
  switch (r.shape) {
    case Shape::Box: {
      // Bullet takes half extents. Size (2, 1, 0) at scale (1, 2, 1) gives (1, 1, 0); the shape's
      // z is raised to 0.001, but the volume uses the unraised values and comes out 0.
      const Vector3 half = Vector3::Scale(Abs(p.size), scale) * 0.5f;
      shape = std::make_unique<btBoxShape>(btVector3(std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(half.z, 1e-3f)));
      r.volume = 8 * half.x * half.y * half.z;
      break;
    }
    case Shape::Sphere: {
      // A Bullet sphere cannot be stretched, so one factor scales the radius under uneven scale.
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
      // Height counts the caps, while Bullet wants only the cylinder between them. At unit scale,
      // radius 0.5 and height 2 give a cylinder of 1; a height of 0.5 is raised to 1, leaving a
      // cylinder of 0, in effect a sphere.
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
      // Leftover indices that do not fill a triangle are ignored: 10 indices make 3 triangles.
      const std::size_t tris = scaled->indices.size() / 3;
      // An index past the last vertex is pointed at vertex 0, as Bullet would otherwise read
      // beyond the array: with 4 vertices, index 9 becomes 0.
      for (auto& i : scaled->indices)
        if (i >= scaled->vertices.size()) i = 0;
      r.meshKeep = scaled;
      // Bullet keeps these pointers and does not copy the data, so the scaled mesh must neither be
      // resized nor freed while the shape exists.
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
    // The world holds a plain pointer to the object, so it must be taken out before it is
    // destroyed.
    if (world_) world_->removeCollisionObject(r.object.get());
    r.object.reset();
  }
}

void PhysicsWorld::DetachFromBody(ColliderRec& r) {
  if (r.body < 0) {
    // Freed from user to used: the shape reads the mesh array, which in turn points into the kept
    // mesh. The same order holds at the end of the method.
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
          // Velocities are handed back to the component before the Bullet body leaves the world,
          // so the motion is not lost with it. A destroyed rigidbody has no component left to
          // receive them.
          b.rb->velocity_ = Vg(b.body->getLinearVelocity());
          b.rb->angularVelocity_ = Vg(b.body->getAngularVelocity());
        }
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
      }
      // Keeps the body from pointing at a shape that is about to be freed.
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

}  // namespace vg
