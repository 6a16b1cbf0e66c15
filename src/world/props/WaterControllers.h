// On the player's car: looks up its car controller and nothing more. Water has no physical
// effect on the car; only the wheels' look changes (WaterWheel).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarController.h"

namespace vg {

class WaterControllers : public Component {
 public:
  Ref<CarController> carController;

  void Start() override { carController = gameObject().GetComponentInParent<CarController>(); }
};

}  // namespace vg
