// Blinks a image widget while its object is active: 0.3 s shown, 0.3 s hidden, in game time.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"

namespace vg {

class BlinkImage : public Component {
 public:
  static constexpr float kHalfPeriod = 0.3f;

  Ref<Image> flashingText;

  void OnEnable() override;
};

}  // namespace vg
