// Hidden in the profile's mode 1.
#include "world/props/IndicatorController.h"

#include "platform/engine/GameObject.h"
#include "profile/PlayerDataController.h"

namespace vg {

void IndicatorController::Start() {
  if (PlayerDataController::Instance && PlayerDataController::Instance->playerData.CurrentMode == 1)
    gameObject().SetActive(false);
}

}  // namespace vg
