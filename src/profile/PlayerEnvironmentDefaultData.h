// One authored environment of the default profile; its values are set in the scene.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class PlayerEnvironmentDefaultData : public Component {
 public:
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  bool isLocked = false;
};

}  // namespace vg
