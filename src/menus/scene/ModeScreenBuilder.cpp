// Mode-selection screen.
#include "menus/scene/ModeScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "menus/scene/SceneWidgets.h"

namespace vg {

// Builds the mode-selection screen, with a way back to the start menu, and the popup that
// announces an advertisement.
GameObject& BuildModeSelectionScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "ModeSelection", "Choose a mode");
  MakeButton(ctx.engine, screen, "ModeBackButton", "Back", OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu));
  return screen;
}

// Title and Close come from MakePopup(), so the message lands in row 3, at y = 40 + 3 * 56 = 208.
GameObject& BuildViewAdPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "ViewAdPopup", "Advertisement");
  MakeText(ctx.engine, popup, "Message", "An advertisement follows");
  return popup;
}

}  // namespace vg
