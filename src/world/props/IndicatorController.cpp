// Hidden in the profile's mode 1.
#include "world/props/IndicatorController.h"

#include "level/Level.h"
#include "platform/engine/GameObject.h"
#include "profile/PlayerDataController.h"

namespace vg {

void IndicatorController::Start() {
  // A run that shows the opponents anyway (the host's --opponents) shows their indicator too.
  if (Level::showOpponents) return;
  if (PlayerDataController::Instance && PlayerDataController::Instance->playerData.CurrentMode == 1)
    gameObject().SetActive(false);
}

}  // namespace vg
