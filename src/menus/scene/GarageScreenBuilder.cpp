// Garage screen.
#include "menus/scene/GarageScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "menus/scene/SceneWidgets.h"

namespace vg {

// Builds the garage screen as an inactive panel with a title and a Back button that returns to the
// start menu.
GameObject& BuildGarageScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "Garage", "Garage");
  MakeButton(ctx.engine, screen, "GarageBackButton", "Back", OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu));
  return screen;
}

}  // namespace vg
