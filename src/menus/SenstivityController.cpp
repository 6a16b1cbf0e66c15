// Sensitivity slider.
#include "menus/SenstivityController.h"

#include <algorithm>
#include <cmath>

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
  if (copyTo) copyTo(Value);
}

void SenstivityController::OnValueChanged(float v) {
  if (PlayerDataController::Instance) PlayerDataController::Instance->playerData.SensivityValue = v;
  if (copyTo) copyTo(v);
}

}  // namespace vg
