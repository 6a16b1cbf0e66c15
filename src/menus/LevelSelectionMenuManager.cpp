// Level grid: video unlock of the next level.
#include "menus/LevelSelectionMenuManager.h"

#include <limits>

#include "profile/PlayerDataController.h"

namespace vg {

void LevelSelectionMenuManager::Awake() { Instance = this; }

void LevelSelectionMenuManager::UnlockLevel() {
  if (!PlayerDataController::Instance) return;
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  // A loaded profile may hold any value; stop at the top instead of overflowing.
  constexpr std::int32_t top = std::numeric_limits<std::int32_t>::max();
  if (profile.LastUnlockedLevel < top) ++profile.LastUnlockedLevel;
  if (profile.currentSelectLevel < top) ++profile.currentSelectLevel;
  PlayerDataController::Instance->Save();
}

}  // namespace vg
