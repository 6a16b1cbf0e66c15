// The exhaust of a car: boost flames while nitrous boost is applied (boost input above 1),
// the ordinary exhaust otherwise.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarController.h"

namespace vg {

class NosController : public Component {
 public:
  Ref<CarController> carController;
  Ref<GameObject> nosParticles;
  Ref<GameObject> defaultParticles;

  void FixedUpdate() override;
};

}  // namespace vg
