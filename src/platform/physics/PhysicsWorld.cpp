// The Bullet world: its lifetime, the fixed step with its hooks, and the state hash.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/LeanBroadphase.h"
#include "platform/physics/LeanDynamicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelStep.h"

namespace vg {

// ---- broadphase filter ---------------------------------------------------------------

class PhysicsWorld::Filter : public btOverlapFilterCallback {
 public:
  explicit Filter(const PhysicsWorld& w) : w_(w) {}
  // A false answer keeps the pair out of Bullet's pair cache, so it gives neither contact nor
  // event. Triggers need only one moving side, solid pairs a simulated one: a kinematic body is
  // refused against a static wall but kept against a static trigger.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const auto* a = static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    const auto* b = static_cast<const ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return false;
    // The >= 0 test matters because -1 means no body: two objects without one would otherwise
    // count as parts of the same body.
    if (a->body >= 0 && a->body == b->body) return false;  // parts of one body
    // Row of a's layer, bit of b's: layer 3 against layer 5 reads bit 5 of row 3. Only one row is
    // read, so the matrix must be symmetric for the proxies' order not to matter.
    if (((w_.layerRows_[static_cast<std::size_t>(a->layer)] >> b->layer) & 1u) == 0) return false;
    if (!a->mover && !b->mover) return false;  // static against static
    if (Riding(*a, *b) || Riding(*b, *a)) return false;
    if (a->trigger || b->trigger) return true;
    return a->dynamic || b->dynamic;
  }

 private:
  // A rider is a part of its vehicle: it meets neither the vehicle's parts (its triggers
  // among them) nor the vehicle's other riders.
  static bool Riding(const ObjectInfo& a, const ObjectInfo& b) {
    // Looks from a's side only, so the caller asks both ways round. With a riding body 4, it holds
    // for b being a part of body 4 or another rider with ridesOn 4.
    return a.ridesOn >= 0 && (b.body == a.ridesOn || b.ridesOn == a.ridesOn);
  }
  const PhysicsWorld& w_;
};

// ---- lifetime --------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
  // Made before BuildWorld, which hands its pointer to the pair cache. ClearWorld leaves it alone,
  // so each rebuilt world uses the same filter.
  filter_ = std::make_unique<Filter>(*this);
  BuildWorld();
  // Starting capacities, not limits: they spare the early steps most of their allocations, and the
  // lists can still grow.
  points_.reserve(256);
  pairs_.reserve(128);
  previous_.reserve(128);
  events_.reserve(128);
  candidates_.reserve(64);
  nearby_.reserve(256);
  nearShapes_.reserve(256);
  rayEnds_.reserve(16);
  nodeStack_.reserve(256);
  wheels_ = std::make_unique<WheelStep>(*this);
  // Added first, so the wheels run before any hook added later. The hook list survives a scene
  // change, so this is done once.
  AddStepHook(*wheels_);
}

PhysicsWorld::~PhysicsWorld() {
  // Surviving Rigidbody components must not keep a pointer to a world that is going away.
  for (auto& b : bodies_)
    if (b.rb) b.rb->world_ = nullptr;
  // Called explicitly because members are destroyed in reverse order of declaration: the records
  // would free their Bullet objects while world_ still listed them.
  ClearWorld();
}

void PhysicsWorld::BuildWorld() {
  btDefaultCollisionConstructionInfo pools;
  // Bullet takes its collision algorithms from a pool whose element size is fixed here, so the
  // largest custom one must be known before the configuration is built.
  pools.m_customCollisionAlgorithmMaxElementSize = CompoundPairs::LargestAlgorithm();
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  // Pairs with compounds run the world's own algorithms (see CompoundPairs).
  compoundPairs_.clear();
  // Wraps the function Bullet would use for these two shape types, and shares one wrapper among
  // type pairs with the same function and side. Compound against box gives First, box against
  // compound Second, two compounds Both. The returned pointer stays good as the vector grows,
  // since the vector holds unique_ptrs.
  const auto compoundPairsFor = [&](int first, int second) {
    btCollisionAlgorithmCreateFunc* general = config_->getCollisionAlgorithmCreateFunc(first, second);
    const auto side = first != COMPOUND_SHAPE_PROXYTYPE    ? CompoundPairs::Compound::Second
                      : second == COMPOUND_SHAPE_PROXYTYPE ? CompoundPairs::Compound::Both
                                                           : CompoundPairs::Compound::First;
    for (const auto& f : compoundPairs_)
      if (f->Serves(general, side)) return f.get();
    return compoundPairs_
        .emplace_back(std::make_unique<CompoundPairs>(general, side, compoundScratch_, leanPairs))
        .get();
  };
  for (int t = 0; t < MAX_BROADPHASE_COLLISION_TYPES; ++t) {
    dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, t, compoundPairsFor(COMPOUND_SHAPE_PROXYTYPE, t));
    // Compound against compound was registered by the line above as Both; only the other types
    // need the mirrored entry.
    if (t != COMPOUND_SHAPE_PROXYTYPE)
      dispatcher_->registerCollisionCreateFunc(t, COMPOUND_SHAPE_PROXYTYPE, compoundPairsFor(t, COMPOUND_SHAPE_PROXYTYPE));
  }
  // Trigger box pairs only need to know whether they overlap (see TriggerBoxOverlap).
  boxPairs_ = std::make_unique<TriggerBoxOverlap::CreateFunc>(
      config_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxPairs_.get());
  // Trigger spheres against boxes: the exact test (see TriggerSphereBox).
  sphereBoxPairs_ = std::make_unique<TriggerSphereBox>(
      config_->getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), false);
  // Bullet looks functions up by the ordered pair of types, so box against sphere needs its own
  // entry, told by the flag that the order is swapped.
  boxSpherePairs_ = std::make_unique<TriggerSphereBox>(
      config_->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE), true);
  dispatcher_->registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, sphereBoxPairs_.get());
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, boxSpherePairs_.get());
  broadphase_ = std::make_unique<LeanBroadphase>(leanPairs);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  // The world borrows the dispatcher, broadphase, solver and configuration as raw pointers, so
  // they are made before it and freed after it.
  world_ = std::make_unique<LeanDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(),
                                               leanPairs);
  world_->setGravity(gravity_);
  // Only moving objects get new boxes each step; code that moves a static collider updates
  // its box at once (a track of hundreds of pieces costs nothing while it stands still).
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  btContactSolverInfo& info = world_->getSolverInfo();
  // The solver works through constraints one after another, so their order affects the result;
  // shuffling it would endanger equal hashes for equal runs.
  info.m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
  // Pair order already follows the add order in a fresh world; Bullet's sorted mode would
  // copy the pair array every step (one allocation a step) for no gain here.
  world_->getDispatchInfo().m_deterministicOverlappingPairs = false;
}

// Takes apart in order of dependence: joints before the bodies they connect, objects before the
// world that lists them, the dispatcher before the pair functions and configuration it points to.
// The records themselves stay for the caller to clear. Does nothing when there is no world.
void PhysicsWorld::ClearWorld() {
  if (!world_) return;
  for (auto& j : joints_) RemoveJoint(j);
  for (auto& b : bodies_) RemoveBody(b);
  for (auto& r : colliders_) RemoveColliderObject(r);
  RemoveBatches();
  world_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  boxPairs_.reset();
  sphereBoxPairs_.reset();
  boxSpherePairs_.reset();
  compoundPairs_.clear();
  config_.reset();
}

void PhysicsWorld::SceneUnloaded() {
  // A fresh world per scene, rebuilt from what survived in creation order, so a scene
  // replays the same whatever ran before it.
  std::vector<Component*> survivors;
  // Gathered before the records are cleared, by kind: colliders, then bodies, then joints. A null
  // pointer marks a destroyed component, which is left behind.
  for (auto& r : colliders_)
    if (r.c) survivors.push_back(r.c);
  for (auto& b : bodies_)
    if (b.rb) survivors.push_back(b.rb);
  for (auto& j : joints_)
    if (j.joint) survivors.push_back(j.joint);
  // The old slot numbers index lists about to be emptied, so each surviving body drops its own
  // first.
  for (auto& b : bodies_)
    if (b.rb) b.rb->world_ = nullptr, b.rb->slot_ = -1;
  // Must come before the lists are cleared: the records own the Bullet objects, and those objects
  // point back at the records' ObjectInfo.
  ClearWorld();
  colliders_.clear();
  bodies_.clear();
  joints_.clear();
  batches_.clear();
  batchByArea_.clear();
  nearCaches_.clear();
  posedParts_.clear();
  StaticsChanged();
  dirtyBatches_.clear();
  slots_.clear();
  dirtyColliders_.clear();
  dirtyBodies_.clear();
  dirtyJoints_.clear();
  liveBodies_.clear();
  // These hold collider slots of the old world, which would name different colliders once slots
  // are handed out again.
  previous_.clear();
  pairs_.clear();
  points_.clear();
  // Gravity, settings, hooks and the step count carry over; only the Bullet world and its records
  // are new.
  BuildWorld();
  for (Component* c : survivors) Attached(*c);
}

// ---- the step ----------------------------------------------------------------------------------

void PhysicsWorld::SyncBeforeStep(float dt) {
  const Layers& layers = engine_.layers();
  // Copied before any Restructure, so objects added there are filtered by the current layer
  // matrix.
  for (int i = 0; i < 32; ++i) layerRows_[static_cast<std::size_t>(i)] = layers.CollisionMask(i);
  // Pending changes go in first, so the comparisons below look at up-to-date records.
  if (structureDirty_) Restructure();
  // Parts of moving bodies whose fields changed, or that were re-parented (a wheel has no
  // fields to compare: its parent is looked at only after some object changed parent).
  const bool reparented = engine_.hierarchyRevision() != parentsSeen_;
  parentsSeen_ = engine_.hierarchyRevision();
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    const auto check = [&](int s) {
      ColliderRec& r = colliders_[s];
      if (r.c && (r.c->gameObject().parent() != r.parentSeen || !(ParamsOf(r) == r.built))) MarkDirty(*r.c);
    };
    for (int s : b.children) check(s);
    for (int s : b.followers) check(s);
    if (!reparented) continue;
    for (int s : b.wheels) {
      ColliderRec& r = colliders_[s];
      if (r.c && r.c->gameObject().parent() != r.parentSeen) MarkDirty(*r.c);
    }
  }
  // Rebuilding waits until the walk is over, because a restructure rebuilds liveBodies_, the list
  // being walked.
  if (structureDirty_) Restructure();
  UpdateRiders(dt);
  if (dt != lastDt_) {
    lastDt_ = dt;
    // A value of -1 means nothing applied yet, as in a new record, so ApplyBodySettings below
    // takes both dampings as changed.
    for (int slot : liveBodies_) bodies_[slot].drag = bodies_[slot].angularDrag = -1;  // damping depends on the step
  }
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[slot];
    if (!b.rb) continue;
    ApplyBodySettings(b, false);
    // Read before the hooks and the solver touch the body: after the step a collision has already
    // changed the velocity, and the impact's relative speed would be lost.
    b.preVelocity = Vg(b.body->getLinearVelocity());
    b.preAngular = Vg(b.body->getAngularVelocity());
    b.preSweep = b.body->getWorldTransform() * b.sweepCenter;
  }
  // Followers stand where the last write-back, teleport or rebuild put them: every path
  // that moves a body places its followers at once.
}

void PhysicsWorld::Step(float dt) {
  // Written as a negation so that NaN is refused along with zero and negative steps.
  if (!(dt > 0)) return;
  SyncBeforeStep(dt);
  for (PhysicsStepHook* hook : hooks_) hook->BeforeStep(dt);
  ClampSpins();  // before Bullet integrates them, not after
  // With a maximum of 0 substeps Bullet integrates dt itself instead of saving it up against a
  // fixed step, so no time is left over.
  world_->stepSimulation(dt, 0, dt);  // exactly one internal step
  CollectPairs();
  // Riders and fast bodies are dealt with before WriteBack and ComputeHash, so the scene and the
  // hash both see the final poses.
  PlaceRiders();
  SweepFastBodies();
  WriteBack();
  for (PhysicsStepHook* hook : hooks_) hook->AfterStep();
  ComputeHash();
  ++steps_;
  if (stepObserver) stepObserver(steps_, stepHash_);
  // Callbacks come last, once poses, hash and step count are settled; what they change is not in
  // the hash just reported.
  Dispatch();
}

// Shortens the spin without turning its axis: (0, 30, 40) has length 50, and with a limit of 10 it
// becomes (0, 6, 8). Runs after the hooks, whose impulses may have raised the spin; torques still
// queued act inside Bullet's step, so WriteBack limits it again.
void PhysicsWorld::ClampSpins() {
  for (int slot : liveBodies_) {
    BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
    if (!b.rb || !b.body || !b.info.dynamic) continue;
    const btVector3 w = b.body->getAngularVelocity();
    const float len = w.length();
    if (len > b.rb->maxAngularVelocity) b.body->setAngularVelocity(w * (b.rb->maxAngularVelocity / len));
  }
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
      // A sleeping body has not moved, so its object is left alone; its velocities are still
      // copied below.
      if (body.isActive()) {
        const btTransform& t = body.getWorldTransform();
        const Quaternion q = Vg(t.getRotation());
        // Bullet's origin is the centre of mass, so the offset is turned with the body and taken
        // off. With com (0, -0.3, 0), no rotation and the body at height 1.0, the object goes to
        // 1.3.
        rb.gameObject().SetPoseFromModule(Vg(t.getOrigin()) - q * b.com, q);
      }
      rb.velocity_ = Vg(body.getLinearVelocity());
      rb.angularVelocity_ = Vg(w);
    } else {
      // Bodies that are not simulated report zero velocity, and their objects' poses are not
      // written here.
      rb.velocity_ = rb.angularVelocity_ = Vector3::zero();
    }
    PlaceFollowers(b);
  }
}

// Slots are walked in ascending order and each is mixed in before its body's state, so both the
// order and the owner of a state count. Sleeping bodies are included, kinematic and static ones
// are not. Hooks add theirs last, in the order they were added.
void PhysicsWorld::ComputeHash() {
  std::uint64_t h = kHashSeed;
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
  for (PhysicsStepHook* hook : hooks_) hook->AddToHash(h);
  stepHash_ = h;
}

// ---- for step hooks ---------------------------------------------------------------------------

void PhysicsWorld::AddStepHook(PhysicsStepHook& hook) { hooks_.push_back(&hook); }

WheelCollider* PhysicsWorld::LiveWheel(int slot) const {
  const ColliderRec& r = colliders_[static_cast<std::size_t>(slot)];
  // The shape tag is what makes the downcast valid, since the slot may hold any kind of collider.
  return r.c && r.live && r.shape == Shape::Wheel ? static_cast<WheelCollider*>(r.c) : nullptr;
}

// Tests the rays in groups of at most kLanes; with four lanes, ten rays would go as 4, 4 and 2. It
// sees only what the last GatherNear found, so that call must come first. Triggers and the
// excluded body's own parts are never ground.
void PhysicsWorld::CastGrounds(std::span<GroundRay> rays, int excludeBody) const {
  for (std::size_t first = 0; first < rays.size(); first += RayFan::kLanes) {
    const std::size_t last = std::min(rays.size(), first + RayFan::kLanes);
    std::uint32_t masks[RayFan::kLanes] = {};
    fan_.Clear();
    for (std::size_t i = first; i < last; ++i) {
      // Add returns the ray's lane, and the mask is stored under it. Lanes follow the order of
      // adding, which is why best[i - first] below belongs to ray i. The clamp keeps an odd layer
      // inside the 32 rows.
      masks[fan_.Add(rays[i].from, rays[i].to)] =
          layerRows_[static_cast<std::size_t>(std::clamp(rays[i].layer, 0, 31))];
    }
    FanHit best[RayFan::kLanes];
    ClosestNear(fan_, masks, false, excludeBody, best);
    for (std::size_t i = first; i < last; ++i) {
      GroundRay& ray = rays[i];
      const FanHit& b = best[i - first];
      // Reset first, so a ray that misses does not keep the ground of an earlier cast.
      ray.ground = Ground{};
      ray.hit = b.slot >= 0;
      if (!ray.hit) continue;
      const ColliderRec& r = colliders_[static_cast<std::size_t>(b.slot)];
      const btCollisionObject* object = ObjectOf(r);
      const auto* info = object ? static_cast<const ObjectInfo*>(object->getUserPointer()) : nullptr;
      ray.ground.fraction = b.fraction;
      ray.ground.normal = b.normal;
      ray.ground.collider = r.c;
      ray.ground.body = const_cast<btRigidBody*>(btRigidBody::upcast(object));
      // Needs a rigid body as well as the mover flag: a character controller is a mover without
      // one, so it counts as ground that stands still.
      ray.ground.moving = ray.ground.body && info && info->mover;
      ray.ground.dynamic = ray.ground.body && info && info->dynamic;
    }
  }
}

// ---- settings and observation -----------------------------------------------------------------

Vector3 PhysicsWorld::gravity() const { return Vg(gravity_); }

void PhysicsWorld::SetGravity(Vector3 g) {
  // A NaN or infinite component would spread to every falling body, so the old gravity is kept and
  // a warning logged.
  if (!FiniteV(g)) {
    engine_.log().Warning("Physics: refused gravity " + Describe(g));
    return;
  }
  gravity_ = Bt(g);
  world_->setGravity(gravity_);
  // Bullet's own setGravity passes over sleeping bodies. This loop gives them the new value too,
  // without waking them, and leaves out bodies that have useGravity off.
  for (auto& b : bodies_)
    if (b.inWorld && b.rb && b.rb->useGravity) b.body->setGravity(gravity_);
}

PhysicsStats PhysicsWorld::stats() const {
  PhysicsStats s;
  // Bodies and colliders are counted at the time of the call, whereas contacts and trigger pairs
  // are what the last step left.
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
    // The object's own position, not the centre of mass that Bullet moves.
    i.position = b.rb->gameObject().position();
    i.velocity = b.rb->velocity();
    i.kinematic = b.rb->isKinematic;
    i.sleeping = IsSleeping(slot);
    // The vehicle's component may already be destroyed while its record remains; the path then
    // stays empty.
    if (b.info.ridesOn >= 0 && bodies_[static_cast<std::size_t>(b.info.ridesOn)].rb)
      i.ridesOn = bodies_[static_cast<std::size_t>(b.info.ridesOn)].rb->gameObject().Path();
    out.push_back(std::move(i));
  }
  return out;
}

void PhysicsWorld::Warn(const Component& c, const std::string& what) const {
  engine_.log().Warning("Physics: '" + c.gameObject().Path() + "': " + what);
}

}  // namespace vg
