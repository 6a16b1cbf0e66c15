// A loose crate of a cargo run. At start it leaves its parent (the truck's goods set) to move
// freely, tagged "Goods"; touching ground ("Land") or water ("Water") loses the run. Once the
// finish is reached the run is won and the crate's contacts no longer count: the truck is
// frozen a second later and its load may fly on.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class CrateController : public Component {
 public:
  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  // Water volumes are triggers (the car drives through them), so a crate entering one has
  // touched water too.
  void OnTriggerEnter(Collider& other) override;

  int crashes() const { return crashes_; }

 private:
  void Touched(const std::string& tag);
  int crashes_ = 0;
};

}  // namespace vg
