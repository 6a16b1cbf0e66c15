// Bullet's two-tree broadphase with a cheaper look-up for a moved object. When an object's
// box leaves its leaf, Bullet files it anew and at once walks both trees for what the new leaf
// meets; a car does that every step or two, and the walk through the still objects' tree
// (batches of track pieces, triggers) costs the most. This one files it exactly as Bullet
// does, and keeps for each moving object the still leaves around it from one walk until the
// object leaves that neighbourhood or the still tree changes: the same leaves are met in the
// same order, so pairs are made exactly as they were. Internal to platform/physics.
#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <unordered_map>

namespace vg {

class LeanBroadphase : public btDbvtBroadphase {
 public:
  // Bullet's own look-ups while `enabled` is false (for comparison).
  explicit LeanBroadphase(const bool& enabled) : enabled_(enabled) {}

  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;

 private:
  // The still leaves that met `bounds` when the still tree was at `version`, in the order
  // of a walk of that tree.
  struct Near {
    btDbvtVolume bounds;
    unsigned version = 0;
    btAlignedObjectArray<const btDbvtNode*> leaves;
  };
  // How far around a moved leaf the kept still leaves reach.
  static constexpr btScalar kReach = 2;

  void PairWithMoving(btDbvtProxy& moved);
  void PairWithStill(btDbvtProxy& moved);
  void Pair(const btDbvtNode* other, btDbvtProxy& moved);

  const bool& enabled_;
  unsigned stillVersion_ = 1;  // changes whenever the still tree does
  std::unordered_map<const btBroadphaseProxy*, Near> near_;
  btAlignedObjectArray<const btDbvtNode*> stack_;
};

}  // namespace vg
