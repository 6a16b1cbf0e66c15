// The race's direction indicator, which hides itself when the profile's CurrentMode is 1 (the
// mode that plays without opponents) unless the run shows them anyway.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class IndicatorController : public Component {
 public:
  void Start() override;
};

}  // namespace vg
