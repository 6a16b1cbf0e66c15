// Sensitivity slider.
#include "menus/SenstivityController.h"

#include <algorithm>
#include <cmath>

#include "profile/MenuRequests.h"
#include "profile/PlayerDataController.h"

namespace vg {

void SenstivityController::OnEnable() {
  if (PlayerDataController::Instance) {
    const float stored = PlayerDataController::Instance->playerData.SensivityValue;
    // A value that is not a number (a damaged file) shows as the floor.
    Value = std::isfinite(stored) ? std::max(stored, kFloor) : kFloor;
  }
  // Showing the value is not moving the slider: the profile keeps what it holds.
  if (slr) slr->SetValueWithoutNotify(Value);
  MenuRequests::sensitivity = Value;  // the HUD's copy
}

void SenstivityController::OnValueChanged(float v) {
  if (PlayerDataController::Instance) PlayerDataController::Instance->playerData.SensivityValue = v;
  MenuRequests::sensitivity = v;
}

}  // namespace vg
