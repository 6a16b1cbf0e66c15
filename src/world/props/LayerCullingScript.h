// Per-layer view distances for the camera on its object: small props (layer 9) vanish at
// 100 m and mid-size scenery (layer 14) at 150 m; every other layer uses the far plane.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class LayerCullingScript : public Component {
 public:
  static constexpr int kPropsLayer = 9;
  static constexpr float kPropsDistance = 100.0f;
  static constexpr int kSceneryLayer = 14;
  static constexpr float kSceneryDistance = 150.0f;

  void Start() override;
};

}  // namespace vg
