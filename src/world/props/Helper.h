// The arrow that points to the next checkpoint. It keeps only its heading, turns to look at
// the checkpoint's target and hides its mesh while within DistanceToHide of it, showing it
// again once farther away. It switches itself off when the run is over or in free drive.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Helper : public Component {
 public:
  Ref<GameObject> Target;  // overwritten every frame with the next checkpoint's target
  float DistanceToHide = 10.0f;

  void Update() override;
};

}  // namespace vg
