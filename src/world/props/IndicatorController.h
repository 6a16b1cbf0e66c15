// A HUD indicator that hides itself when the profile's CurrentMode is 1 (the mode without
// opponents).
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class IndicatorController : public Component {
 public:
  void Start() override;
};

}  // namespace vg
