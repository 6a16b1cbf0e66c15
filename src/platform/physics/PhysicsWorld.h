// The Bullet world behind the physics module: keeps one record per collider, body and
// joint, turns component changes into world changes at safe points, steps the world once
// per fixed step (with hooks before and after it, such as the wheels), and turns Bullet's
// manifolds into sorted trigger and collision events. Static solid colliders are merged
// into a few compound objects by layer and area, so a long track costs Bullet a handful of
// objects rather than one per piece. Its members are defined by concept in
// PhysicsWorld*.cpp. Internal to platform/physics: nothing outside it includes this header
// or sees Bullet.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/engine/Collision.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/CompoundPairs.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsMesh.h"
#include "platform/physics/PhysicsStepHook.h"
#include "platform/physics/RayFan.h"
#include "platform/physics/TriggerBoxOverlap.h"
#include "platform/physics/TriggerSphereBox.h"
#include "platform/physics/WheelHold.h"

namespace vg {

class CharacterController;
class Collider;
class Component;
class ConfigurableJoint;
class Engine;
class GameObject;
class Rigidbody;
class WheelCollider;
class WheelStep;
enum class CollisionFlags : std::uint32_t;
enum class ForceMode;

// The permission to say which body a collider moves with: only the world makes one.
class ColliderBodyKey {
  friend class PhysicsWorld;
  ColliderBodyKey() = default;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Engine& engine() { return engine_; }

  // Component and object changes, from the module's hooks.
  void Attached(Component& c);
  void Enabled(Component& c);
  void Disabled(Component& c);
  void Destroyed(Component& c);
  void ObjectActivated(GameObject& o);
  void ObjectDeactivated(GameObject& o);
  void Teleported(GameObject& o);
  void SceneUnloaded();
  void Step(float dt);

  // Settings and observation.
  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  bool queriesHitTriggers = true;
  // Whether static solid boxes, spheres and capsules share compound objects (true by
  // default); read as each collider enters the world, so set it before building a scene.
  bool mergeStatics = true;
  // Whether pairs are found and tested by the world's own algorithms (true by default), which
  // do Bullet's work without its overhead: the broadphase's look-up for a moved object and the
  // compound pairs; Bullet's own when false, for comparison. The simulation is the same either
  // way. Read as objects move and pairs form: set it before building a scene.
  bool leanPairs = true;
  std::uint64_t stepHash() const { return stepHash_; }
  PhysicsStats stats() const;
  std::vector<BodyInfo> Bodies() const;
  std::function<void(std::int64_t, std::uint64_t)> stepObserver;

  // Queries.
  bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, std::uint32_t mask,
               QueryTriggerInteraction triggers);
  int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                 std::uint32_t mask, QueryTriggerInteraction triggers);
  // `owner`, when given, is whoever repeats this look-up every step (a car): the static pieces
  // around its rays are kept for its next look-up, which then walks only what can move.
  int RaycastEach(std::span<const Ray> rays, std::span<RaycastHit> hits, std::uint32_t mask,
                  QueryTriggerInteraction triggers, const void* owner = nullptr);
  bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                  std::uint32_t mask, QueryTriggerInteraction triggers);

  // Rigidbody state, by the body's slot.
  void SetVelocity(int slot, Vector3 v);
  void SetAngularVelocity(int slot, Vector3 w);
  void ApplyForce(int slot, Vector3 force, Vector3 worldPoint, bool atPoint, ForceMode mode);
  void ApplyTorque(int slot, Vector3 torque, ForceMode mode);
  void Explode(int slot, float force, Vector3 centre, float radius, float upwards, ForceMode mode);
  bool IsSleeping(int slot) const;
  void WakeUp(int slot);
  void CenterOfMassChanged(int slot);

  CollisionFlags Move(CharacterController& cc, Vector3 motion);

  // For step hooks. Hooks run in the order added: before Bullet's step, once the world has
  // taken in every change, and after the bodies' poses are written back to the scene.
  void AddStepHook(PhysicsStepHook& hook);
  struct WheeledBody {
    btRigidBody* body = nullptr;
    Rigidbody* rb = nullptr;
    int slot = -1;
    bool dynamic = false;
    const std::vector<int>* wheels = nullptr;  // wheel collider slots, ascending
    WheelHold* hold = nullptr;                 // null for a body that was never dynamic
  };
  // Every body in the world that carries wheels, in slot order.
  template <class Visit>
  void ForEachWheeledBody(Visit&& visit) {
    for (int slot : liveBodies_) {
      BodyRec& b = bodies_[static_cast<std::size_t>(slot)];
      if (!b.rb || !b.body || b.wheels.empty()) continue;
      visit(WheeledBody{b.body.get(), b.rb, slot, b.info.dynamic, &b.wheels, b.hold.get()});
    }
  }
  // The wheel in a collider slot, or null once it has left the world.
  WheelCollider* LiveWheel(int colliderSlot) const;
  // What a wheel's suspension ray meets: the closest solid collider, never one of its own body.
  struct Ground {
    float fraction = 1;
    btVector3 normal{0, 1, 0};
    Collider* collider = nullptr;
    btRigidBody* body = nullptr;  // the ground's body, when it has one
    bool moving = false;          // kinematic or dynamic: the contact velocity is relative to it
    bool dynamic = false;         // simulated: it takes the reaction
  };
  // One wheel's suspension ray, with the layer whose collision row it takes, and what it met.
  struct GroundRay {
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    int layer = 0;
    bool hit = false;
    Ground ground;
  };
  // Gathers once what lies in a box around several short rays (one body's wheels), for
  // CastGrounds to test those objects alone; triggers only for rays that hit them. An owner
  // that gathers every step keeps the static pieces around it from one gather to the next.
  // Shapes on layers that `mask` refuses are left out, except a body's parts (taken when met).
  void GatherNear(btVector3 min, btVector3 max, bool hitTriggers = false, const void* owner = nullptr,
                  std::uint32_t mask = ~0u) const;
  // Each ray's ground among what the last GatherNear found, all rays against each object at
  // once; the rays must lie inside its box.
  void CastGrounds(std::span<GroundRay> rays, int excludeBody) const;
  const btVector3& gravityVector() const { return gravity_; }
  void Warn(const Component& c, const std::string& what) const;

 private:
  enum class Shape : std::uint8_t { Box, Sphere, Capsule, Mesh, Wheel, Character };
  enum class Mode : std::uint8_t { Out, Static, Merged, Child, Follower, Wheel, Character };
  enum class Kind : std::uint8_t { Collider, Body, Batch };

  // What a Bullet object stands for; the broadphase filter and the contact walk read it.
  struct ObjectInfo {
    Kind kind = Kind::Collider;
    int slot = -1;      // collider slot, body slot or batch slot
    int body = -1;      // owning body slot (followers and bodies), -1 for static
    int layer = 0;
    bool trigger = false;
    bool mover = false;    // kinematic or dynamic body, follower or character
    bool dynamic = false;  // simulated body
    bool shapeless = false;  // a body without solid colliders: meets nothing
    int ridesOn = -1;        // a body riding a vehicle: the vehicle's body slot
  };

  // The raw fields a collider was built from; a difference means a rebuild.
  struct ShapeParams {
    bool isTrigger = false;
    Vector3 center;
    Vector3 size;  // box size; sphere/capsule/wheel: radius, height, direction
    const PhysicsMesh* mesh = nullptr;
    int layer = 0;
    bool operator==(const ShapeParams&) const = default;
  };

  struct ColliderRec {
    Collider* c = nullptr;  // null once destroyed
    Shape shape = Shape::Box;
    std::uint32_t id = 0;
    bool live = false;   // in the world as far as events and queries are concerned
    bool dirty = false;  // needs its mode and shape re-evaluated
    Mode mode = Mode::Out;
    int body = -1;   // body slot for Child, Follower, Wheel
    int child = -1;  // index in the body's or the batch's compound
    int batch = -1;  // batch slot for Merged
    bool ownObject = false;  // moved after it was merged: keeps an object of its own from then on
    ShapeParams built;
    ObjectInfo info;
    std::unique_ptr<btCollisionShape> bt;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::shared_ptr<const PhysicsMesh> meshKeep;
    std::unique_ptr<btCollisionObject> object;  // Static, Follower, Character
    // Pose in the body's centre-of-mass frame (Child, Follower), or in the world (Merged).
    btTransform local = btTransform::getIdentity();
    float volume = 0;
    Vector3 localCenter;  // shape centre in the body object's unscaled local frame (Child)
    const GameObject* parentSeen = nullptr;  // the object's parent when built: re-parenting rebuilds
  };

  struct BodyRec {
    Rigidbody* rb = nullptr;
    std::uint32_t id = 0;
    bool live = false;
    bool dirty = false;
    bool inWorld = false;
    ObjectInfo info;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // the compound's only child when it has no parts
    // What Bullet sees: the compound, or the one part itself when it sits at the centre of
    // mass (a crate), which spares the compound's indirection.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::vector<int> children;   // collider slots, in compound order
    std::vector<int> followers;  // trigger collider slots
    std::vector<int> wheels;     // wheel collider slots
    std::unique_ptr<WheelHold> hold;  // the slow wheels' grip, for a dynamic body with wheels
    // Settings as last applied.
    float mass = -1, drag = -1, angularDrag = -1;
    bool kinematic = false, useGravity = true, isStatic = false;
    std::uint32_t constraints = 0;
    int layer = 0;
    Vector3 com;  // centre of mass, object's unscaled local frame
    Vector3 preVelocity, preAngular;  // before the step, for collision relative velocity
    // The world's own swept motion for a compound body: a sphere of this radius about this
    // point (body frame) from its place before the step to after it. 0: not swept here.
    float sweepRadius = 0;
    btVector3 sweepCenter{0, 0, 0};
    btVector3 preSweep{0, 0, 0};  // the sphere's centre before the step
    // Riding a vehicle (info.ridesOn): the pose in the vehicle's frame, and what the vehicle
    // asks of the body per kilogram (for its weight on the vehicle).
    btTransform rideLocal = btTransform::getIdentity();
    btVector3 ridePull{0, 0, 0};
    int settledSteps = 0;  // steps at rest on one vehicle, towards riding it
    // The vehicle's velocity at the body's centre in the last step, to tell its acceleration.
    int supportSeen = -1;
    btVector3 supportVelocity{0, 0, 0};
    // Scratch of one riders' pass: the vehicle touched (-1 none), held there by friction,
    // and touching anything that does not move with that vehicle.
    int touching = -1;
    bool settled = false, blocked = false;
  };

  // Static solid colliders of one layer whose centres lie in one square of the ground, as
  // the children of one compound object at the world origin. A child's index in the compound
  // is its place in `members`; removing one moves the last child into its place, as Bullet does.
  struct BatchRec {
    ObjectInfo info;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionObject> object;
    std::vector<int> members;  // collider slots, in compound order
    std::vector<int> pending;  // collider slots to add at the end of the restructure
    bool dirty = false;
    bool inWorld = false;
  };

  struct JointRec {
    ConfigurableJoint* joint = nullptr;
    bool live = false;
    bool dirty = false;
    int bodyA = -1, bodyB = -1;
    std::unique_ptr<btTypedConstraint> constraint;
  };

  // One touching pair after a step, low id first.
  struct Pair {
    int a = -1, b = -1;  // collider slots, a < b
    bool trigger = false;
    int firstPoint = 0, pointCount = 0;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool SameKey(const Pair& o) const { return a == o.a && b == o.b; }
  };
  struct Point {
    int a = -1, b = -1;
    bool trigger = false;
    Vector3 point, normalOnB;  // normal from b towards a
    float distance = 0;
    int order = 0;
  };
  enum class EventKind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };
  struct Event {
    EventKind kind;
    Pair pair;
  };

  class Filter;
  // Rays are tested exactly against boxes and spheres (Bullet's convex ray cast misses or
  // misplaces hits on large boxes, which the wheels would feel); Bullet does meshes and capsules.
  struct BroadphaseRay;
  // One shape near the rays, with what a ray asks of it taken once per gather: its pose in the
  // world, its size, and what the layer mask and the trigger rule need of it (its object's
  // layer is read at each use, so a kept shape follows a change of layer).
  struct NearShape {
    btTransform pose;
    btVector3 extent;  // a box's half extents with its margin; x: a sphere's radius
    int slot = -1;     // collider slot
    Shape shape = Shape::Box;
    bool trigger = false;
    const int* layer = nullptr;  // the collider's object's layer
    bool Allowed(std::uint32_t mask, bool hitTriggers) const { return InMask(mask) && (hitTriggers || !trigger); }
    bool InMask(std::uint32_t mask) const { return (mask >> std::clamp(*layer, 0, 31)) & 1u; }
  };
  // A broadphase leaf near a group of rays, with its box as the broadphase holds it (for a
  // piece of a batch of static pieces, its box in the batch's own tree), and the shapes a ray
  // that meets that box is tested against: a collider's own, a body's parts, or the piece.
  // The shapes are read where they are kept (a kept piece, a body's posed parts) rather than
  // copied; only a collider with an object of its own is posed into nearShapes_.
  struct Nearby {
    btVector3 box[2];
    const btCollisionObject* unposed = nullptr;  // a body whose parts are not yet taken
    int body = -1;                     // the owning body slot, for the wheels to pass over their own
    const NearShape* shapes = nullptr;  // where the shapes are kept; null: in nearShapes_
    int first = 0, count = 0;          // in nearShapes_ when not kept elsewhere
  };
  static constexpr float kNearMargin = 0.05f;
  // What one owner's gathers keep of the static colliders around its rays: every piece of a
  // batch, and every static collider with an object of its own, whose box meets a box larger
  // than the rays' by kKeepMargin. Good while the rays stay inside that box and no static
  // collider changed (staticRevision_); a gather then takes from it what meets its own box,
  // as a walk would, so the hits are the same.
  // It also spares the walk of the broadphase's fixed set, which holds the statics and the
  // movers that have not moved for a while: those movers it keeps too. Bullet moves a
  // mover into that set only in its pair update (once a step), putting it at the head of the
  // set's list, so an unchanged head at most one update later means no mover came to rest.
  struct NearPiece {
    btDbvtVolume box;  // in its batch's tree
    NearShape shape;
  };
  struct NearCache {
    std::uint64_t revision = 0;  // staticRevision_ when filled
    bool hitTriggers = false;
    btDbvtVolume box;
    std::vector<NearPiece> pieces;
    std::vector<const btCollisionObject*> lone;  // static colliders with an object of their own
    std::vector<const btCollisionObject*> resting;  // movers in the fixed set
    const btDbvtProxy* fixedHead = nullptr;         // the fixed set's list head when last used
    int pass = 0;                                   // the broadphase's pair updates when last used
  };
  static constexpr float kKeepMargin = 4.0f;
  // A body's parts as a gather last posed them.
  struct PosedParts {
    std::uint64_t revision = 0;  // staticRevision_ when posed
    btTransform at;              // the body's pose then
    std::vector<NearShape> shapes;
  };
  bool NearCacheHolds(const NearCache& cache, const btDbvtVolume& bounds, bool hitTriggers) const;
  void FillNearCache(NearCache& cache, const btDbvtVolume& bounds, bool hitTriggers) const;
  void NearLeaf(const btDbvtNode* leaf, bool hitTriggers, std::uint32_t mask) const;
  void TakeNearCache(const NearCache& cache, const btDbvtVolume& bounds, std::uint32_t mask) const;
  static bool StaysStill(const ObjectInfo& info);  // a batch, or a collider without a body that never moves
  void StaticsChanged();
  bool MakeNearShape(int slot, const btTransform& pose, NearShape& s) const;
  // Poses a collider's shape at the end of nearShapes_ if the mask and the trigger rule let it be hit.
  bool AddNearShape(int slot, const btTransform& pose, bool hitTriggers, std::uint32_t mask) const;
  void TakeParts(Nearby& near) const;  // a body's parts, posed where they are kept
  bool RayNear(const NearShape& shape, const btVector3& from, const btVector3& to, float& fraction,
               btVector3& normal) const;
  struct RayEnds {
    btVector3 from, to;
    float length = 0;
    bool valid = false;
  };
  // A ray of a fan's closest hit so far: the nearest, then the lowest collider slot.
  struct FanHit {
    int slot = -1;
    float fraction = 2;
    btVector3 normal{0, 0, 0};
  };
  // Every ray of the fan among what GatherNear found, each with its own layer mask: a box is
  // tested once for all of them, and its shapes only for the rays that meet it.
  void ClosestNear(const RayFan& fan, const std::uint32_t (&masks)[RayFan::kLanes], bool triggers, int excludeBody,
                   FanHit (&best)[RayFan::kLanes]) const;
  template <class Visit>
  void RayObject(const btCollisionObject* o, const btVector3& from, const btVector3& to, std::uint32_t mask,
                 bool triggers, int excludeBody, Visit& visit) const;
  // Along the ray through the broadphase.
  template <class Visit>
  void CastRay(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers, int excludeBody,
               Visit&& visit) const;
  bool RayShape(int slot, const btTransform& t, const btVector3& from, const btVector3& to, float& fraction,
                btVector3& normal) const;
  bool Closest(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers, int& slot,
               float& fraction, btVector3& normal) const;
  struct SweepCallback;
  struct SolidSweep;

  void BuildWorld();
  void ClearWorld();
  int SlotOf(const Component& c) const;
  void MarkDirty(Component& c);
  void MarkSubtreeDirty(GameObject& o);
  void Leave(ColliderRec& r);
  void PurgePairs(int colliderSlot);
  void Restructure();
  void UpdateCollider(int slot);
  void RemoveColliderObject(ColliderRec& r);
  void DetachFromBody(ColliderRec& r);
  bool Mergeable(const ColliderRec& r, const ShapeParams& params) const;
  bool JoinBatch(ColliderRec& r);
  void LeaveBatch(ColliderRec& r);
  void FlushBatches();
  void RemoveBatches();
  const btCollisionObject* ObjectOf(const ColliderRec& r) const;
  void UpdateBody(int slot);
  void RebuildBody(BodyRec& b);
  void RemoveBody(BodyRec& b);
  void RemoveHold(BodyRec& b);
  void ApplyBodySettings(BodyRec& b, bool force);
  void UpdateJoint(JointRec& j);
  void RemoveJoint(JointRec& j);
  std::unique_ptr<btCollisionShape> MakeShape(ColliderRec& r, Vector3 scale);
  ShapeParams ParamsOf(const ColliderRec& r) const;
  void SyncBeforeStep(float dt);
  void PlaceFollowers(BodyRec& b);
  // Riders (PhysicsWorldRiding.cpp).
  bool Loose(const BodyRec& b) const;
  bool CanCarry(int slot) const;
  void UpdateRiders(float dt);
  void TouchVehicle(int self, int other);
  void TouchNeighbour(int self, int other);
  void Ride(BodyRec& b, int vehicle, float dt);
  void Unride(BodyRec& b);
  void UnrideAllOn(int vehicle);
  void ReleaseStruck(int self, int other);
  void PlaceRiders();
  void PlaceObjectFromEngine(ColliderRec& r);
  void PlaceBodyFromEngine(BodyRec& b);
  btTransform BodyTransformFromEngine(const BodyRec& b) const;
  void WriteBack();
  void SweepFastBodies();
  void ClampSpins();
  void CollectPairs();
  void Dispatch();
  void SendTriggerBoth(EventKind kind, const Pair& p);
  void SendCollisionBoth(const Pair& p);
  void SendCollisionTo(int self, int other, const Pair& p, bool selfIsA);
  void ComputeHash();
  bool Usable(const btCollisionObject* o, std::uint32_t mask, bool hitTriggers, int excludeBody,
              int excludeCollider) const;
  bool HitAllowed(int colliderSlot, std::uint32_t mask, bool hitTriggers) const;
  void FillHit(int colliderSlot, const btVector3& point, const btVector3& normal, float distance,
               RaycastHit& hit) const;
  int ColliderOfHit(const btCollisionObject* o, int childIndex) const;
  bool HitsTriggers(QueryTriggerInteraction t) const;
  void TeleportTree(GameObject& root, GameObject& at);
  bool ClosestSweep(const btConvexShape& shape, const btTransform& from, const btTransform& to, int excludeCollider,
                    std::uint32_t mask, float& fraction, btVector3& normal, btVector3& point);
  Rigidbody* BodyOf(int colliderSlot) const;
  GameObject* ReceiverOf(int colliderSlot) const;

  Engine& engine_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<TriggerBoxOverlap::CreateFunc> boxPairs_;  // outlives the dispatcher that uses it
  std::unique_ptr<TriggerSphereBox> sphereBoxPairs_, boxSpherePairs_;  // likewise
  std::vector<std::unique_ptr<CompoundPairs>> compoundPairs_;  // likewise
  CompoundScratch compoundScratch_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<Filter> filter_;
  btVector3 gravity_{0, -9.81f, 0};

  // By slot; slots are never reused within a world, and a deque keeps records in place
  // (Bullet objects point at their ObjectInfo).
  std::deque<ColliderRec> colliders_;
  std::deque<BodyRec> bodies_;
  std::deque<JointRec> joints_;
  std::deque<BatchRec> batches_;
  std::unordered_map<std::uint64_t, int> batchByArea_;  // layer and ground square -> batch slot
  std::vector<int> dirtyBatches_;
  std::unordered_map<const Component*, int> slots_;  // collider, body or joint -> slot
  std::vector<int> dirtyColliders_, dirtyBodies_, dirtyJoints_;
  bool structureDirty_ = false;
  std::vector<int> liveBodies_;  // body slots in the world, ascending; rebuilt on restructure

  std::array<std::uint32_t, 32> layerRows_{};
  std::vector<Point> points_;
  std::vector<Pair> pairs_, previous_;
  std::vector<Event> events_;
  mutable std::vector<const btCollisionObject*> candidates_;  // a ray's broadphase hits, a gather's batches
  mutable std::vector<Nearby> nearby_;                        // what the last GatherNear found
  mutable std::vector<NearShape> nearShapes_;                 // and the shapes in it
  mutable std::unordered_map<const void*, NearCache> nearCaches_;  // by owner
  mutable std::vector<PosedParts> posedParts_;                     // by body slot
  std::uint64_t staticRevision_ = 1;  // new whenever a static collider may have changed
  std::vector<RayEnds> rayEnds_;                              // RaycastEach's rays
  mutable RayFan fan_;                                        // the rays tested together
  mutable btAlignedObjectArray<const btDbvtNode*> batchRayStack_;  // a ray's walk down a batch's tree
  mutable std::vector<const btDbvtNode*> nodeStack_;               // a box's walk down a tree
  std::vector<PhysicsStepHook*> hooks_;
  std::unique_ptr<WheelStep> wheels_;
  bool dispatching_ = false;
  std::uint64_t parentsSeen_ = ~0ull;  // the engine's hierarchy revision at the last look at wheels' parents
  bool ridersPossible_ = true;  // whether the last UpdateRiders found a loose body or a rider
  float lastDt_ = 0.02f;
  std::int64_t steps_ = 0;
  std::uint64_t stepHash_ = 0;
  int contactPairs_ = 0, triggerPairs_ = 0;
};

}  // namespace vg
