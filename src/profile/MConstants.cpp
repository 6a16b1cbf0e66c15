// Shared static state: the store-page setting and the reset used by tests.
#include "profile/MConstants.h"

#include <utility>

namespace vg {

void MConstants::UseStorePage(std::string url) { RATE_US = std::move(url); }

void MConstants::ResetStaticStateForTests() {
  CurrentLevelNumber = 6;
  CurrentGameMode = GAME_MODES::LEVEL;
  isGameOver = false;
  isPlayerWin = false;
  isTimeOver = false;
  isGameStarted = false;
  isPassengerPicked = false;
  isPassengerMissed = false;
  isRaceLost = false;
  Env_1 = Env_2 = Env_3 = kLevelSceneName;
  RATE_US = kDefaultStorePage;
}

}  // namespace vg
