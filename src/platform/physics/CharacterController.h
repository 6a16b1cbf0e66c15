// A walking figure's capsule, moved only by Move: it slides along walls, climbs steps up
// to stepOffset and slopes up to slopeLimit, and pushes no rigid bodies. No gravity is
// applied by Move; the caller adds it. Triggers see it like a kinematic body.
#pragma once

#include <cstdint>

#include "platform/engine/Collider.h"

namespace vg {

enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
  return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) != 0;
}

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;       // full height including the caps, along the object's up axis
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  // Moves by `motion` (world metres), stopping at and sliding along what is in the way.
  // Outside a physics world it moves freely.
  CollisionFlags Move(Vector3 motion);
  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  Vector3 velocity() const { return velocity_; }  // of the last Move, per second of its frame

 private:
  friend class PhysicsWorld;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_;
};

}  // namespace vg
