// The wheels' share of each physics step, hooked into the world: before Bullet's step every
// wheel casts its suspension ray, runs its tyre and spin model and pushes its body (and a
// dynamic ground); after it, each wheel's pose follows its body.
#pragma once

#include <vector>

#include "platform/physics/PhysicsWorld.h"

namespace vg {

class WheelStep : public PhysicsStepHook {
 public:
  explicit WheelStep(PhysicsWorld& world);
  void BeforeStep(float dt) override;
  void AfterStep() override;
  void AddToHash(std::uint64_t& hash) override;

 private:
  struct Push {
    btVector3 suspension, tyre, at, tyreAt, groundAt;
    btRigidBody* ground = nullptr;
  };
  // Where a wheel's suspension ray runs this step: from its hard point down its travel and radius.
  struct Suspension {
    WheelCollider* wheel = nullptr;  // null once the wheel has left the world
    Quaternion rotation;
    Vector3 up;
    btVector3 from{0, 0, 0}, to{0, 0, 0};
    int ray = -1;  // in groundRays_
  };
  static Suspension SuspensionOf(const WheelCollider& w);
  void Forces(const PhysicsWorld::WheeledBody& b, float dt);

  PhysicsWorld& world_;
  std::vector<Push> pushes_;              // one body's wheel impulses in a step
  std::vector<Suspension> suspensions_;  // one body's wheel rays in a step
  std::vector<PhysicsWorld::GroundRay> groundRays_;  // and what they meet
};

}  // namespace vg
