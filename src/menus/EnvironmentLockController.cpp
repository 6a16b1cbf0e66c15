// Environment button display: price and overlay.
#include "menus/EnvironmentLockController.h"

#include <cstddef>
#include <string>

#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"

namespace vg {

void EnvironmentLockController::OnEnable() {
  if (!PlayerDataController::Instance) return;
  const PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  const auto& list = profile.envioronmentList;
  if (EnvironmentId >= 1 && static_cast<std::size_t>(EnvironmentId) <= list.size()) {
    if (priceText) priceText->text = std::to_string(list[static_cast<std::size_t>(EnvironmentId - 1)].UnlockPrice);
  } else {
    // The profile has fewer environments than the screen has buttons: keep the lock shown.
    engine().log().Warning("Environment button " + std::to_string(EnvironmentId) + " has no entry in a list of " +
                           std::to_string(list.size()));
  }
  // The overlay is never shown again once hidden.
  for (const PlayerEnvironment& e : list)
    if (e.ID == EnvironmentId && !e.isLocked && lockOverLay) lockOverLay->SetActive(false);
}

}  // namespace vg
