// Environment unlock popup: price text.
#include "menus/EnvironmentPopupManager.h"

#include <string>

#include "menus/ProfileEntries.h"
#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"

namespace vg {

void EnvironmentPopupManager::OnEnable() {
  if (!PlayerDataController::Instance) return;
  playerData = &PlayerDataController::Instance->playerData;
  // Only a price is shown here, so the nearest entry is a safe stand-in for a bad number.
  const PlayerEnvironment* entry =
      NearestEnvironment(*playerData, playerData->CurrentEnvironment, "CurrentEnvironment", engine().log());
  if (entry && requiredCoins) requiredCoins->text = std::to_string(entry->UnlockPrice);
}

}  // namespace vg
