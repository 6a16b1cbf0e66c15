// Arming, lap counting and the race-ending crossing. AI cars count on the same armed
// crossings as the player, once each: the player's position is then the order of crossings.
#include "level/race/FinishPointMechanism.h"

#include "level/HudMenuManager.h"
#include "level/LevelsManager.h"
#include "level/race/FinishLineController.h"
#include "level/race/RaceEntrant.h"
#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"

namespace vg {

void FinishPointMechanism::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.tag == "PlayerCollider") {
    if (isfinishLineCorectChecker) {
      if (FinishLineController::instance) FinishLineController::instance->isValidFinishLineCrossing = true;
      if (hurdle) hurdle->SetActive(false);
    } else {
      PlayerCrossed();
    }
  }
  if (o.tag == "AICarCollider")
    if (RaceEntrant* car = o.GetComponentInParent<RaceEntrant>()) {
      if (isfinishLineCorectChecker)
        car->armed = true;
      else
        EntrantCrossed(*car);
    }
}

void FinishPointMechanism::PlayerCrossed() {
  FinishLineController* finish = FinishLineController::instance.get();
  if (!finish || !finish->isValidFinishLineCrossing) return;
  finish->isValidFinishLineCrossing = false;
  finish->IncreamentRoundLaps();
  LevelsManager* race = LevelsManager::instance.get();
  if (!race) return;
  ++race->PlayerLaps;
  if (race->PlayerLaps <= race->currentLevelsNumbersOfLaps) return;
  race->PlayerPosition = race->totalVehicleReachedBeforePlayer + 1;
  race->endTime = static_cast<float>(engine().time().time);
  // The race decides the run: first place wins, any other place loses with its own reason.
  MConstants::isPlayerWin = race->PlayerPosition == 1;
  MConstants::isRaceLost = !MConstants::isPlayerWin;
  MConstants::isPassengerMissed = false;
  if (HudMenuManager::instance) HudMenuManager::instance->GameOver();
}

void FinishPointMechanism::EntrantCrossed(RaceEntrant& car) {
  if (!car.armed || car.finished) return;  // creeping back over the line counts nothing
  car.armed = false;
  ++car.currentLap;
  LevelsManager* race = LevelsManager::instance.get();
  if (!race || car.lapsCrossed() <= race->currentLevelsNumbersOfLaps) return;
  car.finished = true;
  ++race->totalVehicleReachedBeforePlayer;
  car.inBrakeZone = true;
  car.endTime = static_cast<float>(engine().time().time);
}

}  // namespace vg
