// Brake lights switched on a change of the brake input.
#include "world/props/LightsController.h"

namespace vg {

// Puts flag and lights in the same off state, uncounted in switches_, so that FixedUpdate can act
// on changes alone.
void LightsController::Start() {
  carController = gameObject().GetComponentInParent<CarController>();
  isLightOn = false;
  for (const Ref<GameObject>& l : Lights)
    if (l) l->SetActive(false);
}

void LightsController::FixedUpdate() {
  if (!carController) return;
  const float brake = carController->brakeInput;
  // Inputs 0, 0.4, 0.7, 0 switch twice: on at 0.4, off at the last 0.
  if (brake > 0 && !isLightOn)
    Switch(true);
  else if (brake == 0 && isLightOn)
    Switch(false);
}

void LightsController::Switch(bool on) {
  isLightOn = on;
  ++switches_;
  for (const Ref<GameObject>& l : Lights)
    if (l) l->SetActive(on);
}

}  // namespace vg
