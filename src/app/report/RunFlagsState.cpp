// The run's flags in the state report.
#include "app/report/RunFlagsState.h"

#include "profile/MConstants.h"

namespace vg {

// Copies the shared run flags into a new object on each call, so callers can add their own keys to
// it. Any mode other than FREE is reported as "LEVEL".
nlohmann::json RunFlagsState() {
  return {{"CurrentLevelNumber", MConstants::CurrentLevelNumber},
          {"CurrentGameMode", MConstants::CurrentGameMode == MConstants::GAME_MODES::FREE ? "FREE" : "LEVEL"},
          {"isGameOver", MConstants::isGameOver},
          {"isPlayerWin", MConstants::isPlayerWin},
          {"isTimeOver", MConstants::isTimeOver},
          {"isGameStarted", MConstants::isGameStarted},
          {"isPassengerPicked", MConstants::isPassengerPicked},
          {"isPassengerMissed", MConstants::isPassengerMissed}};
}

}  // namespace vg
