// One authored car of the default profile; its values are set in the scene.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class DataContainerCar : public Component {
 public:
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  std::int32_t UpgradePrice = 0;
  std::int32_t UpgradeLevel = 0;
  float Speed = 0.0f;
  float Acceleration = 0.0f;
  float Control = 0.0f;
  float N2O = 0.0f;
  bool isLocked = false;
  bool isFullyUpgraded = false;
};

}  // namespace vg
