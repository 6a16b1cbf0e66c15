// Brake lights: on while the car's brake input is above 0, off when it is 0 again. The
// lights are switched only when that changes.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/CarController.h"

namespace vg {

class LightsController : public Component {
 public:
  std::vector<Ref<GameObject>> Lights;
  Ref<CarController> carController;  // found in the parent chain at start
  bool isLightOn = false;

  void Start() override;
  void FixedUpdate() override;

  // How often the lights were switched, for tests and the state report.
  int switches() const { return switches_; }

 private:
  void Switch(bool on);
  int switches_ = 0;
};

}  // namespace vg
