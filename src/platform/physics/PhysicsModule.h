// The physics engine module: a Bullet world behind the engine's component hooks.
//
// How to use it
// - Host: `engine.AddModule<PhysicsModule>(engine);` once, before building scenes. Without it
//   colliders and bodies are inert and Physics queries hit nothing.
// - Scene code adds components: `Rigidbody` for anything that moves under physics; colliders
//   (`BoxCollider`, `SphereCollider`, `CapsuleCollider`, static `MeshCollider`) on the same
//   object or on children (a body's colliders, offset or several, form one compound shape);
//   a static track is any number of colliders without a body. Settings are plain fields.
// - Each fixed step (0.02 s): FixedUpdate runs, then the module applies the bodies'
//   settings, runs the wheels, steps Bullet once, writes poses back to the objects and sends
//   OnTriggerEnter/Stay/Exit and OnCollisionEnter, sorted by collider creation order.
//   Destroying or deactivating inside a callback is safe; a collider that leaves the world
//   sends no exit.
// - Triggers: `isTrigger` colliders; at least one side needs a rigid body (or a character
//   controller). Both sides' objects, and the object of each side's body, get the callbacks.
// - Layers: the object's `layer` and `engine.layers()`'s matrix decide which pairs meet; a
//   body's compound uses the body object's layer, a trigger on a body uses its own object's.
// - Setting an object's pose by code teleports its body (velocity kept) or static collider.
// - A static collider's fields and layer are read when it enters the world: disable and
//   enable it after changing them. A body's colliders and settings are read every step.
// - Static solid colliders share a few compound objects, by layer and 200 m square of ground,
//   so a long track costs no more per step than a short one. One that is moved by code
//   leaves its compound for an object of its own; triggers and meshes always have their own.
// - Cars: `WheelCollider` on child objects of the body (see WheelCollider.h), the body's
//   centre of mass set low. Each step the wheel casts a ray down its body's up axis, runs
//   10 tyre substeps and pushes the body; `GetGroundHit` gives forwardSlip (0 rolling,
//   towards +1 spinning, towards -1 locked) and sidewaysSlip (slip angle, radians), so
//   |forwardSlip| > 0.5 and |sidewaysSlip| > 0.25 mean a skid. A trailer:
//   `ConfigurableJoint` on the trailer with `connectedBody` = the truck's Rigidbody.
//
//     GameObject& car = engine.CreateObject("Car");
//     Rigidbody& rb = car.AddComponent<Rigidbody>();
//     rb.mass = 1200;
//     rb.SetCenterOfMass({0, -0.3f, 0});
//     engine.CreateObject("Shell", &car).AddComponent<BoxCollider>().size = {1.8f, 0.6f, 4.2f};
//     GameObject& w = engine.CreateObject("WheelFL", &car);
//     w.SetLocalPosition({-0.8f, -0.2f, 1.4f});
//     WheelCollider& fl = w.AddComponent<WheelCollider>();
//     fl.radius = 0.35f;
//     // in FixedUpdate: fl.motorTorque = 300; fl.steerAngle = 20; fl.GetGroundHit(hit);
// - Queries: `Physics::Raycast(engine, ...)`, `RaycastAll`, `SphereCast` (Physics.h).
// - Observation: `stepHash()` after each step, `stats()`, `Bodies()`; `SetStepObserver` to
//   print the hash every step.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/EngineModule.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Engine;
class PhysicsWorld;

struct PhysicsStats {
  int bodies = 0;         // rigid bodies in the world (kinematic and static ones included)
  int colliders = 0;      // colliders in the world (wheels included)
  int contacts = 0;       // touching solid collider pairs after the last step
  int triggerPairs = 0;   // overlapping trigger pairs after the last step
  std::int64_t steps = 0;
  std::uint64_t stepHash = 0;
};

struct BodyInfo {
  std::string path;  // object path
  Vector3 position;
  Vector3 velocity;
  bool kinematic = false;
  bool sleeping = false;
  std::string ridesOn;  // the path of the vehicle it rides at rest, or empty
};

class PhysicsModule : public EngineModule {
 public:
  explicit PhysicsModule(Engine& engine);
  ~PhysicsModule() override;

  PhysicsWorld& world() { return *world_; }
  const PhysicsWorld& world() const { return *world_; }

  Vector3 gravity() const;
  void SetGravity(Vector3 g);
  // Whether queries asking UseGlobal hit triggers (true by default).
  bool queriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);
  // Whether static solid colliders (boxes, spheres, capsules without a body) are merged into
  // a few compound objects, which keeps a step's cost flat however long the track (true by
  // default). Queries and events behave the same either way. Read as each collider enters
  // the world: set it before building a scene.
  bool mergeStatics() const;
  void SetMergeStatics(bool merge);
  // Whether the world finds and tests pairs with its own algorithms (true by default): a
  // moved car's look-up in the broadphase, and pairs with compounds (a car and a batch of
  // merged pieces), without Bullet's overhead; false runs Bullet's own, for comparison. The
  // simulation is the same either way. Set it before building a scene.
  bool leanPairs() const;
  void SetLeanPairs(bool lean);

  // FNV-1a over every dynamic body's position, rotation and velocities, in creation order,
  // after the last step. Equal scripts and seeds give equal hashes at every step.
  std::uint64_t stepHash() const;
  PhysicsStats stats() const;
  std::vector<BodyInfo> Bodies() const;
  // Called after every step with the step number and hash (hosts print it with --verbose).
  void SetStepObserver(std::function<void(std::int64_t, std::uint64_t)> observer);

  void OnComponentAttached(Component&) override;
  void OnComponentEnabled(Component&) override;
  void OnComponentDisabled(Component&) override;
  void OnComponentDestroyed(Component&) override;
  void OnObjectActivated(GameObject&) override;
  void OnObjectDeactivated(GameObject&) override;
  void OnTransformTeleported(GameObject&) override;
  void AfterFixedStep(float step) override;
  void OnSceneUnloaded() override;

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace vg
