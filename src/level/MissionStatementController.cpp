// Mission text.
#include "level/MissionStatementController.h"

#include <string>

#include "level/Level.h"
#include "level/LevelsManager.h"
#include "profile/MConstants.h"

namespace vg {

// Fills every text of the panel once at start, with the free-drive sentence or the current level's
// mission.
void MissionStatementController::Start() { SetMissionText(); }

void MissionStatementController::SetMissionText() {
  std::string text = kFreeDriveText;
  if (MConstants::CurrentGameMode == MConstants::GAME_MODES::LEVEL) {
    const Level* level = LevelsManager::instance ? LevelsManager::instance->CurrentLevel() : nullptr;
    // Without a level the texts keep what they already show.
    if (!level) return;
    text = level->MissionInfo;
  }
  for (const Ref<Text>& t : missionText)
    if (t) t->text = text;
}

}  // namespace vg
