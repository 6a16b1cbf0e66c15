// The race's laps go to the scene's counters; the cars leave at the run's first frame.
#include "level/race/RaceStart.h"

#include "level/Level.h"
#include "level/LevelsManager.h"

namespace vg {

void RaceStart::Awake() {
  if (LevelsManager::instance) LevelsManager::instance->currentLevelsNumbersOfLaps = laps;
}

void RaceStart::Start() {
  if (level) level->DeActiveCameras();
}

}  // namespace vg
