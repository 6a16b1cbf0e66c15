// Start sequence.
#include "level/ReadyToGO.h"

#include "level/Level.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/MobileControls.h"
#include "profile/MConstants.h"

namespace vg {
namespace {
// StartGame, readyToGo and Counter run in a chain, and Counter either steps the countdown or hands
// over the controls. While steps remain, Counter starts Wait, which calls Counter again, with the
// shared count carrying the progress.
void Show(const Ref<GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void ReadyToGO::Start() {
  // Any value from 4 up makes Counter take its finishing branch at once.
  count = 5;
  StartGame();
}

void ReadyToGO::StartGame() {
  MConstants::isGameStarted = true;
  Show(MissionInfo, false);
  readyToGo();
}

void ReadyToGO::readyToGo() {
  Show(blackImage, true);
  Counter();
}

void ReadyToGO::Counter() {
  if (count >= 4) {
    for (const Ref<GameObject>& t : TextArray) Show(t, false);
    if (mobileControls) mobileControls->setEnabled(true);
    Show(blackImage, false);
    return;
  }
  // Off and on again, so the overlay's fade starts over.
  Show(blackImage, false);
  Show(blackImage, true);
  for (const Ref<GameObject>& t : TextArray) Show(t, false);
  // The text uses count before the increment and the camera call after it: the first step shows
  // text 0 and passes 1.
  if (count >= 0 && static_cast<std::size_t>(count) < TextArray.size()) Show(TextArray[static_cast<std::size_t>(count)], true);
  ++count;
  if (LevelsManager::instance)
    if (Level* level = LevelsManager::instance->CurrentLevel()) level->ActiveCamera(count);
  StartCoroutine(Wait());
}

Routine ReadyToGO::Wait() {
  // Real time keeps a step at 2 s whatever the game's time scale.
  const double deadline = engine().time().realtimeSinceStartup + 2.0;
  while (engine().time().realtimeSinceStartup < deadline) co_await NextFrame{};
  Counter();
}

}  // namespace vg
