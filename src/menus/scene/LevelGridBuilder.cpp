// Level grid.
#include "menus/scene/LevelGridBuilder.h"

#include "menus/scene/SceneWidgets.h"

namespace vg {

// Adds an empty panel for the level grid to the environment screen, and builds the popup that
// offers a video to unlock a level.
void BuildLevelGrid(UISceneContext& ctx, GameObject& environmentScreen) {
  MakePanel(ctx.engine, environmentScreen, "LevelGrid");
}

GameObject& BuildLevelUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "LevelUnlockPopup", "Unlock level");
  MakeButton(ctx.engine, popup, "WatchButton", "Watch a video");
  return popup;
}

}  // namespace vg
