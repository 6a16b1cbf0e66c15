// Keeps a snow or rain emitter above and ahead of the camera, turned with the camera's
// heading only, so the weather falls wherever the player looks.
#pragma once

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class SnowController : public Component {
 public:
  Ref<vg::Camera> Camera;
  Ref<GameObject> RainFallParticleSystem;
  float RainHeight = 25.0f;         // metres above the camera
  float RainForwardOffset = -7.0f;  // metres along the emitter's forward

  void Update() override;
};

}  // namespace vg
