// Command-line run start.
#include "app/hosts/LevelShortcut.h"

#include "menus/MainMenuManager.h"
#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"

namespace vg {

// Install parks the component on an object that survives scene loads; Update then waits for both
// singletons, applies the choice once and destroys that object.
void LevelShortcut::Install(Engine& engine, MConstants::GAME_MODES mode, std::int32_t environment,
                            std::int32_t level) {
  GameObject& o = engine.CreateObject("LevelShortcut");
  engine.DontDestroyOnLoad(o);
  LevelShortcut& s = o.AddComponent<LevelShortcut>();
  s.mode = mode;
  s.environment = environment;
  s.level = level;
}

void LevelShortcut::Update() {
  // Returning here keeps the request pending until a later frame.
  if (!PlayerDataController::Instance || !MainMenuManager::Instance) return;
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  MConstants::CurrentGameMode = mode;
  profile.CurrentEnvironment = environment;
  // Other modes leave the profile's selected level as it was.
  if (mode == MConstants::GAME_MODES::LEVEL) {
    profile.currentSelectLevel = level;
    MConstants::CurrentLevelNumber = level;
  }
  // An environment other than 2 or 3 loads Env_1.
  engine().LoadScene(environment == 3 ? MConstants::Env_3 : environment == 2 ? MConstants::Env_2 : MConstants::Env_1);
  engine().Destroy(gameObject());
}

}  // namespace vg
