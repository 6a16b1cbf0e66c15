// Level scene bootstrap.
#include "level/LevelsManager.h"

#include <algorithm>

#include "level/Level.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"

namespace vg {

// Maps the level number chosen in the menus to a level of this scene. CurrentLevelNumber limits
// the number, CurrentLevel uses it as a position in Levels, and Awake activates that level in
// level mode and picks a random sky in either mode.
std::int32_t LevelsManager::CurrentLevelNumber() const {
  const auto count = static_cast<std::int32_t>(Levels.size());
  // With 10 levels, a request for 11 plays 10. An empty list is handled apart because clamp needs
  // its lower bound not above its upper one.
  return count == 0 ? MConstants::CurrentLevelNumber : std::clamp(MConstants::CurrentLevelNumber, 1, count);
}

Level* LevelsManager::CurrentLevel() const {
  if (Levels.empty()) return nullptr;
  return Levels[static_cast<std::size_t>(CurrentLevelNumber() - 1)].get();
}

void LevelsManager::Awake() {
  instance = this;
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
    if (MConstants::CurrentLevelNumber != CurrentLevelNumber() && !Levels.empty())
      engine().log().Warning("Level " + std::to_string(MConstants::CurrentLevelNumber) + " is not in this scene; playing level " +
                             std::to_string(CurrentLevelNumber()));
    if (Level* level = CurrentLevel()) level->gameObject().SetActive(true);
  }
  if (!skyMats.empty())
    engine().skybox = skyMats[static_cast<std::size_t>(engine().random().Range(0, static_cast<int>(skyMats.size())))];
}

void LevelsManager::SetStartTime() { startTime = static_cast<float>(engine().time().time); }
void LevelsManager::SetEndTime() { endTime = static_cast<float>(engine().time().time); }

}  // namespace vg
