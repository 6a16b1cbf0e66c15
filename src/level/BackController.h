// Back key in a level scene: hides the banner and returns to the menu scene.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class BackController : public Component {
 public:
  void Update() override;
};

}  // namespace vg
