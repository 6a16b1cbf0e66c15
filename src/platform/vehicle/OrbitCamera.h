// The orbit camera: circles a target at a distance, turned by dragging the pointer. Each
// time it is switched on it calls `onSwitchedOn` (the level shows its camera hint there).
#pragma once

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class OrbitCamera : public Component {
 public:
  Ref<GameObject> target;
  float distance = 10.0f;
  float yaw = 0, pitch = 20.0f;      // degrees
  float dragSpeed = 0.3f;            // degrees per pixel
  std::function<void()> onSwitchedOn;
  int timesSwitchedOn = 0;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  float lastX_ = 0, lastY_ = 0;
  bool dragging_ = false;
};

}  // namespace vg
