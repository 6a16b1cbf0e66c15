// A one-shot explosion: the effect is released and played where it stands, the loose parts
// are thrown away from the controller's position, and the rest disappears.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class ExplosionController : public Component {
 public:
  static constexpr float kForce = 100.0f;   // impulse, N·s at the centre
  static constexpr float kRadius = 20.0f;   // metres
  static constexpr float kUpwards = 20.0f;  // upward modifier

  std::vector<Ref<GameObject>> partsToDeactive;
  std::vector<Ref<GameObject>> partsToExplode;
  Ref<GameObject> particle;

  // A part without a rigid body is skipped with a warning.
  void Explode();
};

}  // namespace vg
