// Hood-view visibility.
#include "world/props/HoodCameraManager.h"

namespace vg {

// Drives both lists to opposite states on every call, so repeating a call changes nothing.
void HoodCameraManager::Show(bool hood) {
  for (const Ref<Renderer>& r : VehicleMain)
    if (r) r->setEnabled(!hood);
  for (const Ref<GameObject>& o : hoodCameraEntities)
    if (o) o->SetActive(hood);
}

}  // namespace vg
