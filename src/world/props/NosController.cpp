// Exhaust effects follow the boost input every physics step.
#include "world/props/NosController.h"

namespace vg {

void NosController::FixedUpdate() {
  if (!carController) return;
  const bool boosting = carController->boostInput > 1;
  if (nosParticles) nosParticles->SetActive(boosting);
  if (defaultParticles) defaultParticles->SetActive(!boosting);
}

}  // namespace vg
