// Time scale 1 and the saved sound setting when the level scene goes away.
#include "level/LevelExitRestorer.h"

#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"

namespace vg {

void LevelExitRestorer::OnDestroy() {
  engine().SetTimeScale(1);
  if (const PlayerDataController* store = PlayerDataController::Instance.get())
    engine().SetGlobalVolume(store->playerData.isSoundOn ? 1.0f : 0.0f);
}

}  // namespace vg
