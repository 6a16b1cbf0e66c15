// The steering-sensitivity slider: shows the stored value (never below 0.3) and keeps a
// moved value in the profile, which is saved with the profile's next save.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Slider.h"

namespace vg {

class SenstivityController : public Component {
 public:
  static constexpr float kFloor = 0.3f;

  float Value = 1.0f;
  Ref<Slider> slr;

  void OnEnable() override;
  void OnValueChanged(float Value);
};

}  // namespace vg
