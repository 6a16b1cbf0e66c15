// The wheels' share of each physics step, hooked into the world: before Bullet's step every
// wheel casts its suspension ray, runs its tyre and spin model and pushes its body (and a
// dynamic ground); after it, each wheel's pose follows its body.
#pragma once

#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelModel.h"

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
    WheelCollider* wheel = nullptr;
    Quaternion rotation;
    Vector3 up;
    btVector3 from{0, 0, 0}, to{0, 0, 0};
  };
  // What a wheel found on the ground, kept from its tyre's input to its result.
  struct Contact {
    bool hit = false;
    PhysicsWorld::Ground ground;
    Vector3 point, normal, forward, side;
    btVector3 rel{0, 0, 0};  // the contact from the body's centre
    float compression = 0, load = 0;
  };
  static Suspension SuspensionOf(const WheelCollider& w);
  // Out of line: bad values are rare, and their warnings need strings.
  [[gnu::cold]] void Refuse(WheelCollider& w, float& v, const char* name);
  [[gnu::cold]] void CheckCurve(WheelCollider& w, WheelFrictionCurve& c, WheelFrictionCurve& checked,
                                const WheelFrictionCurve& fallback, const char* name);
  void Forces(const PhysicsWorld::WheeledBody& b, float dt);
  // A wheel's ground, load and tyre input; then, once every tyre of the body is solved, what
  // its result does to the wheel and the body.
  void Prepare(const PhysicsWorld::WheeledBody& b, WheelCollider& w, const Suspension& suspension, float dt,
               Contact& contact, WheelModel::Input& in);
  void Apply(const PhysicsWorld::WheeledBody& b, WheelCollider& w, const Contact& contact, const WheelModel::Input& in,
             WheelModel::Output out, float dt);

  PhysicsWorld& world_;
  std::vector<Push> pushes_;              // one body's wheel impulses in a step
  std::vector<Suspension> suspensions_;  // one body's wheel rays in a step
  std::vector<WheelCollider*> stepWheels_;  // every live wheel of the step, body by body
  std::vector<PhysicsWorld::GroundRay> groundRays_;  // and what they meet
  // One body's live wheels in a step, solved together.
  std::vector<Contact> contacts_;
  std::vector<WheelModel::Input> inputs_;
  std::vector<WheelModel::Output> outputs_;
};

}  // namespace vg
