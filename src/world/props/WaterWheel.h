// On a wheel of the player's car: inside water the ordinary wheel is hidden and a paddle
// wheel shown in its place, turning with it. Only the look changes; water does not act on
// the car.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Renderer.h"

namespace vg {

class WaterWheel : public Component {
 public:
  Ref<GameObject> WheelTransform;
  Ref<GameObject> WaterWheelTransform;
  Ref<Renderer> WheelMeshRendrer;       // looked up from WheelTransform at start
  Ref<Renderer> WaterWheelMeshRendrer;  // looked up from WaterWheelTransform at start

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void ShowWater(bool inWater);
};

}  // namespace vg
