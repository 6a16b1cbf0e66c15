// Work that joins the physics world's fixed step without living inside it: the world calls
// every hook before Bullet's step (forces and impulses for that step) and after the bodies'
// new poses are written back (poses of parts that follow them).
#pragma once

#include <cstdint>

namespace vg {

class PhysicsStepHook {
 public:
  virtual ~PhysicsStepHook() = default;
  virtual void BeforeStep(float dt) = 0;
  virtual void AfterStep() = 0;
  // Folds the hook's own state into the world's step hash (after the step).
  virtual void AddToHash(std::uint64_t& hash) = 0;
};

}  // namespace vg
