// A camera. Per-layer cull distances let small props vanish early on weak devices.
#pragma once

#include <array>

#include "platform/engine/Component.h"

namespace vg {

class Camera : public Component {
 public:
  float farClipPlane = 1000.0f;
  float fieldOfView = 60.0f;
  // 0 means "use farClipPlane" for that layer.
  std::array<float, 32> layerCullDistances{};
};

}  // namespace vg
