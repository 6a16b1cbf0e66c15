// What a component's OnCollisionEnter receives: the other side of the collision, how fast
// the two met, and where they touch.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Collider;
class GameObject;
class Rigidbody;

// One point of contact, seen from the receiver: `normal` points from the other collider
// towards thisCollider; `separation` is negative when the shapes overlap.
struct ContactPoint {
  Vector3 point;
  Vector3 normal;
  float separation = 0;
  Collider* thisCollider = nullptr;   // valid during the callback only
  Collider* otherCollider = nullptr;  // valid during the callback only
};

struct Collision {
  static constexpr int kMaxContacts = 4;

  Ref<GameObject> gameObject;  // the other collider's object
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // the other collider's rigid body, null for static ones
  std::string tag;             // the other collider's object's tag
  Vector3 relativeVelocity;    // receiver's velocity minus the other's, before the step resolved them
  std::array<ContactPoint, kMaxContacts> contacts{};
  int contactCount = 0;

  const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

}  // namespace vg
