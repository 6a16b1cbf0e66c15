// The minimap stand-in: it follows a target and keeps the target's map position and
// heading. It sits on a top-level object that the results screen deactivates.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Minimap : public Component {
 public:
  Ref<GameObject> target;  // the followed car
  float mapX = 0, mapY = 0;  // the target's ground position (world x, z)
  float heading = 0;         // degrees, 0 = north (+z), clockwise

  void SetTarget(GameObject* t) { target = t; }
  void LateUpdate() override;
};

}  // namespace vg
