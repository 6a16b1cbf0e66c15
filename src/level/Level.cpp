// Per-level cameras and AI release.
#include "level/Level.h"

#include <algorithm>

#include "level/race/RaceEntrant.h"
#include "profile/PlayerDataController.h"

namespace vg {

// Hides the opponents by deactivating their whole objects. A missing store leaves them visible.
void Level::OnEnable() {
  // The profile's mode 1 plays without opponents.
  if (showOpponents || !PlayerDataController::Instance || PlayerDataController::Instance->playerData.CurrentMode != 1)
    return;
  for (const Ref<Component>& car : smartCarList)
    if (car) car->gameObject().SetActive(false);
}

void Level::ActiveCamera(int cameraNumber) {
  for (const Ref<GameObject>& cam : CamerasList)
    if (cam) cam->SetActive(false);
  // For camera 0 the cast wraps to a huge index, so the test for at least 1 must come before the
  // list is read. A number out of range leaves the listed cameras off.
  const auto i = static_cast<std::size_t>(cameraNumber - 1);
  if (cameraNumber >= 1 && i < CamerasList.size() && CamerasList[i]) CamerasList[i]->SetActive(true);
}

void Level::DeActiveCameras() {
  for (const Ref<GameObject>& cam : CamerasList)
    if (cam) cam->SetActive(false);
  // Releases are staggered: the first car has no delay, the second starts after 1.5 seconds, the
  // third after 3.
  for (std::size_t j = 0; j < smartCarList.size(); ++j)
    Invoke("activeCars", &Level::activeCars, 1.5f * static_cast<float>(j));
}

void Level::activeCars() {
  // A second DeActiveCameras schedules more releases than there are cars; those find none.
  if (index < 0 || static_cast<std::size_t>(index) >= smartCarList.size()) return;
  if (const Ref<Component>& car = smartCarList[static_cast<std::size_t>(index)]; car) car->setEnabled(true);
  // Advances past an empty entry too, so one gap does not block the cars behind it.
  ++index;
}

void Level::setTimesList() {
  timesList.clear();
  for (const Ref<Component>& car : smartCarList)
    if (car)
      if (const RaceEntrant* entrant = car->gameObject().GetComponent<RaceEntrant>())
        timesList.push_back(entrant->endTime - entrant->startTime);
  // Ascending order puts the fastest first, so positions here no longer match smartCarList.
  std::sort(timesList.begin(), timesList.end());
}

}  // namespace vg
