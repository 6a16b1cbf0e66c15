// Which environment scene a restart of the level loads.
#include "level/LevelScenes.h"

#include "platform/engine/Engine.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"

namespace vg {

// Returns a loadable name in every case: without a store environment 1 is taken silently, while a
// stored number outside 1 to 3 falls back to it with a warning, so a restart can still go ahead.
std::string EnvironmentSceneName(Engine& engine) {
  const PlayerDataController* store = PlayerDataController::Instance.get();
  const int env = store ? store->playerData.CurrentEnvironment : 1;
  switch (env) {
    case 1: return MConstants::Env_1;
    case 2: return MConstants::Env_2;
    case 3: return MConstants::Env_3;
    default:
      engine.log().Warning("CurrentEnvironment " + std::to_string(env) +
                           " is not an environment; restarting in environment 1");
      return MConstants::Env_1;
  }
}

}  // namespace vg
