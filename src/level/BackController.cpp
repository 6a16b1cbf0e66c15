// Back key in a level scene.
#include "level/BackController.h"

#include "platform/engine/Engine.h"
#include "profile/SceneNames.h"
#include "services/AdsManager.h"

namespace vg {

void BackController::Update() {
  if (!engine().input().GetKeyDown(KeyCode::Escape)) return;
  if (AdsManager::instance) AdsManager::instance->RemoveBanner();
  engine().LoadScene(kUISceneName);
}

}  // namespace vg
