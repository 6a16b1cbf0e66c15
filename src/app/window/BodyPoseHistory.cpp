// Pose history of the simulated bodies.
#include "app/window/BodyPoseHistory.h"

#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace vg {
namespace {
// Keeps two poses for each non-kinematic Rigidbody's object, from the last two fixed steps, and
// blends them on request. Enabling a body seeds its entry, AfterFixedStep shifts the newer pose
// into the older slot, and OffsetOf turns the pair into a rigid motion for drawing. The map is
// keyed by raw object pointers that AfterFixedStep dereferences, so an entry must go before its
// object does.
bool IsSimulated(const Component& c) {
  const auto* body = dynamic_cast<const Rigidbody*>(&c);
  return body && !body->isKinematic;
}

Quaternion Nlerp(const Quaternion& a, Quaternion b, float t) {
  // The shorter way round.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .normalized();
}
}  // namespace

void BodyPoseHistory::OnComponentEnabled(Component& c) {
  if (!IsSimulated(c)) return;
  GameObject& o = c.gameObject();
  const Vector3 p = o.position();
  const Quaternion q = o.rotation();
  // Both poses start equal, so a body drawn before its first step stays where it is.
  bodies_[&o] = Entry{p, p, q, q, false};
}

void BodyPoseHistory::Forget(Component& c) {
  if (dynamic_cast<const Rigidbody*>(&c)) bodies_.erase(&c.gameObject());
}

void BodyPoseHistory::OnTransformTeleported(GameObject& o) {
  if (auto it = bodies_.find(&o); it != bodies_.end()) it->second.teleported = true;
}

void BodyPoseHistory::AfterFixedStep(float) {
  for (auto& [object, e] : bodies_) {
    const Vector3 p = object->position();
    const Quaternion q = object->rotation();
    // After a teleport both poses become the new one, so the next frames do not sweep across the
    // jump.
    e.previousPosition = e.teleported ? p : e.position;
    e.previousRotation = e.teleported ? q : e.rotation;
    e.position = p;
    e.rotation = q;
    e.teleported = false;
  }
}

bool BodyPoseHistory::OffsetOf(const GameObject& object, float alpha, Offset& out) const {
  const auto it = bodies_.find(const_cast<GameObject*>(&object));
  if (it == bodies_.end()) return false;
  const Entry& e = it->second;
  // Drawn against the object's pose now, which a teleport after the step may have moved.
  const Vector3 now = object.position();
  const Quaternion nowRotation = object.rotation();
  // A pose that no longer matches the last step gives a motion that changes nothing: identity
  // rotation, with from equal to to.
  if (e.teleported || !(now == e.position)) {
    out = {Quaternion::identity(), now, now};
    return true;
  }
  const Quaternion drawn = Nlerp(e.previousRotation, e.rotation, alpha);
  out.rotation = (drawn * nowRotation.inverse()).normalized();
  out.from = now;
  // With x going from 0 to 4 and alpha 0.25, the body is drawn at x = 1.
  out.to = e.previousPosition + (e.position - e.previousPosition) * alpha;
  return true;
}

}  // namespace vg
