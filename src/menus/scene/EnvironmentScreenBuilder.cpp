// Environment-selection screen.
#include "menus/scene/EnvironmentScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "menus/scene/LevelGridBuilder.h"
#include "menus/scene/SceneWidgets.h"

namespace vg {

// Builds the environment-selection screen, whose level grid is added after the title and the Back
// button, and the popup for unlocking an environment.
GameObject& BuildEnvironmentSelectionScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "EnvironmentSelection", "Choose an environment");
  MakeButton(ctx.engine, screen, "EnvironmentBackButton", "Back",
             OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu));
  BuildLevelGrid(ctx, screen);
  return screen;
}

// The 0 is only a starting text, and no operation is passed for ConfirmButton, so this builder
// binds nothing to it.
GameObject& BuildEnvUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "EnvUnlockPopup", "Unlock environment");
  MakeText(ctx.engine, popup, "RequiredCoins", "0");
  MakeButton(ctx.engine, popup, "ConfirmButton", "Unlock");
  return popup;
}

}  // namespace vg
