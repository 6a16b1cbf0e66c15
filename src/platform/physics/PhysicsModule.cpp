// The module's hooks forward to the world.
#include "platform/physics/PhysicsModule.h"

#include "platform/physics/PhysicsWorld.h"

namespace vg {

// Owns one PhysicsWorld for the module's whole life and passes each call on to it. Some settings
// go through the world's methods and others straight into its public fields; writing a field
// rebuilds nothing, so it affects only what the world reads afterwards. The component, object and
// scene hooks report changes to the world, and AfterFixedStep is the hook that advances the
// simulation.
PhysicsModule::PhysicsModule(Engine& engine) : world_(std::make_unique<PhysicsWorld>(engine)) {}
// Defaulted here rather than in the header: unique_ptr needs the full PhysicsWorld to delete it,
// and the header only declares the class.
PhysicsModule::~PhysicsModule() = default;

Vector3 PhysicsModule::gravity() const { return world_->gravity(); }
void PhysicsModule::SetGravity(Vector3 g) { world_->SetGravity(g); }
bool PhysicsModule::queriesHitTriggers() const { return world_->queriesHitTriggers; }
void PhysicsModule::SetQueriesHitTriggers(bool hit) { world_->queriesHitTriggers = hit; }
bool PhysicsModule::mergeStatics() const { return world_->mergeStatics; }
void PhysicsModule::SetMergeStatics(bool merge) { world_->mergeStatics = merge; }
bool PhysicsModule::leanPairs() const { return world_->leanPairs; }
void PhysicsModule::SetLeanPairs(bool lean) { world_->leanPairs = lean; }
std::uint64_t PhysicsModule::stepHash() const { return world_->stepHash(); }
PhysicsStats PhysicsModule::stats() const { return world_->stats(); }
std::vector<BodyInfo> PhysicsModule::Bodies() const { return world_->Bodies(); }
// Replaces the earlier observer. An empty function turns observation off, because the world tests
// it before calling.
void PhysicsModule::SetStepObserver(std::function<void(std::int64_t, std::uint64_t)> observer) {
  world_->stepObserver = std::move(observer);
}

void PhysicsModule::OnComponentAttached(Component& c) { world_->Attached(c); }
void PhysicsModule::OnComponentEnabled(Component& c) { world_->Enabled(c); }
void PhysicsModule::OnComponentDisabled(Component& c) { world_->Disabled(c); }
void PhysicsModule::OnComponentDestroyed(Component& c) { world_->Destroyed(c); }
void PhysicsModule::OnObjectActivated(GameObject& o) { world_->ObjectActivated(o); }
void PhysicsModule::OnObjectDeactivated(GameObject& o) { world_->ObjectDeactivated(o); }
void PhysicsModule::OnTransformTeleported(GameObject& o) { world_->Teleported(o); }
void PhysicsModule::AfterFixedStep(float step) { world_->Step(step); }
void PhysicsModule::OnSceneUnloaded() { world_->SceneUnloaded(); }

}  // namespace vg
