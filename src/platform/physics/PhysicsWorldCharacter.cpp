// The physics world's character controller: a capsule that slides along what it meets, with
// no gravity and no push on bodies, grounded by a short sweep down.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"

namespace vg {

// ---- character controller ----------------------------------------------------------------

CollisionFlags PhysicsWorld::Move(CharacterController& cc, Vector3 motion) {
  GameObject& o = cc.gameObject();
  const double dt = engine_.time().deltaTime;
  if (!FiniteV(motion)) {
    Warn(cc, "refused a non-finite move " + Describe(motion));
    return CollisionFlags::None;
  }
  if (structureDirty_) Restructure();
  const int slot = SlotOf(cc);
  ColliderRec* r = slot >= 0 ? &colliders_[slot] : nullptr;
  if (!r || !r->live || r->mode != Mode::Character || !r->bt) {
    o.SetPosition(o.position() + motion);
    cc.flags_ = CollisionFlags::None;
    cc.velocity_ = dt > 0 ? motion / static_cast<float>(dt) : Vector3::zero();
    return cc.flags_;
  }
  const auto& shape = static_cast<const btConvexShape&>(*r->bt);
  const std::uint32_t mask = engine_.layers().CollisionMask(std::clamp(o.layer, 0, 31));
  const float skin = std::max(0.001f, cc.skinWidth);
  const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDegToRad);
  const Vector3 start = o.TransformPoint(cc.center);
  Vector3 pos = start;
  CollisionFlags flags = CollisionFlags::None;
  const float halfHeight = std::max(cc.height, 2 * cc.radius) * 0.5f;
  btVector3 hitPoint;
  const auto sweep = [&](Vector3 delta, btVector3& n) {
    // Moves as far as it can along delta, stopping skin short of what it hits.
    const float len = delta.magnitude();
    if (len < 1e-6f) return false;
    float f = 1;
    const btTransform from(btQuaternion::getIdentity(), Bt(pos));
    const btTransform to(btQuaternion::getIdentity(), Bt(pos + delta));
    const bool hit = ClosestSweep(shape, from, to, slot, mask, f, n, hitPoint);
    if (!hit) {
      pos += delta;
      return false;
    }
    const float travel = std::max(0.0f, f * len - skin);
    pos += delta * (travel / len);
    return true;
  };

  // One attempt: up (the motion's rise, plus the step height when walking), across with
  // sliding, down again. False when it ends standing on something higher than a step.
  const auto attempt = [&](float stepHeight) {
    pos = start;
    flags = CollisionFlags::None;
    btVector3 n;
    const Vector3 horizontal{motion.x, 0, motion.z};
    float lift = horizontal.magnitude() > 1e-6f ? stepHeight : 0.0f;
    const float rise = std::max(0.0f, motion.y);
    if (sweep({0, lift + rise, 0}, n)) flags = flags | CollisionFlags::Above;
    lift = std::max(0.0f, pos.y - start.y - rise);
    Vector3 remaining = horizontal;
    for (int i = 0; i < 4 && remaining.magnitude() > 1e-5f; ++i) {
      const Vector3 before = pos;
      if (!sweep(remaining, n)) break;
      const Vector3 nv = Vg(n);
      remaining = remaining - (pos - before);
      // An edge higher than a step is a wall, whatever the slant of the contact.
      const bool tooHigh = hitPoint.y() - (start.y - halfHeight) > cc.stepOffset + skin;
      if (nv.y >= cosLimit && !tooHigh) {
        flags = flags | CollisionFlags::Below;
        remaining = remaining - nv * Vector3::Dot(remaining, nv);  // along the slope
      } else {
        flags = flags | CollisionFlags::Sides;
        const Vector3 wall = Vector3{nv.x, 0, nv.z}.normalized();
        remaining = remaining - wall * Vector3::Dot(remaining, wall);
        remaining.y = std::min(0.0f, remaining.y);
      }
    }
    const float drop = lift + std::max(0.0f, -motion.y);
    if (drop > 0 && sweep({0, -drop, 0}, n)) {
      if (hitPoint.y() - (start.y - halfHeight) > cc.stepOffset + skin && lift > 0) return false;
      flags = flags | (Vg(n).y >= cosLimit ? CollisionFlags::Below : CollisionFlags::Sides);
    }
    return true;
  };
  if (motion.magnitude() >= cc.minMoveDistance && !attempt(std::max(0.0f, cc.stepOffset))) attempt(0);
  if (!HasFlag(flags, CollisionFlags::Below) && motion.y <= 0) {
    // Standing: ground within the skin counts.
    float f = 1;
    btVector3 n;
    const btTransform from(btQuaternion::getIdentity(), Bt(pos));
    const btTransform to(btQuaternion::getIdentity(), Bt(pos + Vector3{0, -2 * skin, 0}));
    if (ClosestSweep(shape, from, to, slot, mask, f, n, hitPoint) && Vg(n).y >= cosLimit) flags = flags | CollisionFlags::Below;
  }
  cc.flags_ = flags;
  cc.velocity_ = dt > 0 ? (pos - start) / static_cast<float>(dt) : Vector3::zero();
  o.SetPosition(o.position() + (pos - start));
  return flags;
}

}  // namespace vg
