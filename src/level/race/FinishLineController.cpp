// Lap text, the armed entry that stops the clock, and the wrong-way explosion.
#include "level/race/FinishLineController.h"

#include <string>

#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"

namespace vg {

// Decides what a trigger entry at the finish means from isValidFinishLineCrossing, which this
// class reads but does not change. An armed PlayerCollider entry stamps enterTime and raises
// isGameOver; an unarmed PlayerTrigger entry ends the run as a loss. Lap counting arrives
// separately through IncreamentRoundLaps, which also refreshes the HUD.
void FinishLineController::IncreamentRoundLaps() {
  ++currentRountLaps;
  if (HudMenuManager* hud = HudMenuManager::instance.get()) {
    const std::int32_t laps = LevelsManager::instance ? LevelsManager::instance->currentLevelsNumbersOfLaps : 0;
    const std::string text = std::to_string(currentRountLaps) + "/" + std::to_string(laps) + " Lap";
    for (const Ref<Text>& t : hud->lapText)
      if (t) t->text = text;
    hud->LapComplete();
  }
}

void FinishLineController::gameOver() {
  if (HudMenuManager::instance) HudMenuManager::instance->GameOver();
}

void FinishLineController::OnTriggerEnter(Collider& other) {
  const std::string& tag = other.gameObject().tag;
  if (tag == "PlayerCollider" && isValidFinishLineCrossing) {
    enterTime = static_cast<float>(engine().time().time);
    if (HudMenuManager::instance && HudMenuManager::instance->parkingProgress)
      HudMenuManager::instance->parkingProgress->SetActive(true);
    MConstants::isGameOver = true;
  }
  if (tag == "PlayerTrigger" && !isValidFinishLineCrossing) {
    // The result flags are settled before either path reaches gameOver.
    MConstants::isPlayerWin = false;
    MConstants::isPassengerMissed = false;
    MConstants::isRaceLost = false;  // the crash is the reason
    if (explode) {
      explode();
      // The delay leaves five seconds for the explosion to be seen; with none wired, the run ends
      // at once.
      Invoke("gameOver", &FinishLineController::gameOver, 5.0f);
    } else {
      gameOver();
    }
  }
}

void FinishLineController::OnTriggerStay(Collider& other) {
  if (other.gameObject().tag != "PlayerCollider") return;
  // Measured from the latest armed entry: one at 10 s hides the marker on the first stay call
  // after 12 s.
  if (static_cast<float>(engine().time().time) > enterTime + 2.0f && isValidFinishLineCrossing && cylinder) cylinder->SetActive(false);
}

}  // namespace vg
