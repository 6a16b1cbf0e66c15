// Hides its own object a set time after each activation.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class SelfDecativator : public Component {
 public:
  float deactiveTime = 10.0f;  // seconds of game time

  void OnEnable() override;
  void Deactive();
};

}  // namespace vg
