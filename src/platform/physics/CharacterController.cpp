// Character moves go through the physics world when one is installed.
#include "platform/physics/CharacterController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/PhysicsWorld.h"

namespace vg {

CollisionFlags CharacterController::Move(Vector3 motion) {
  if (auto* m = engine().GetModule<PhysicsModule>()) return m->world().Move(*this, motion);
  gameObject().SetPosition(gameObject().position() + motion);
  flags_ = CollisionFlags::None;
  return flags_;
}

}  // namespace vg
