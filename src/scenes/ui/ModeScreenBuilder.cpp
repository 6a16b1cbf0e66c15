// Mode-selection screen: free drive, levels, and the level-locked third mode with its
// overlay and information panel; and the notice shown before a menu advertisement.
#include "scenes/ui/ModeScreenBuilder.h"

#include "menus/MainMenuManager.h"
#include "menus/ModeSelectionMenu.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {
std::function<void()> OnMode(ModeSelectionMenu& modes, void (ModeSelectionMenu::*operation)()) {
  return [m = Ref<ModeSelectionMenu>(modes), operation] {
    if (m) (m.get()->*operation)();
  };
}
std::function<void()> SelectMode(ModeSelectionMenu& modes, int id) {
  return [m = Ref<ModeSelectionMenu>(modes), id] {
    if (m) m->SelectMode(id);
  };
}
}  // namespace

GameObject& BuildModeSelectionScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "ModeSelection", "Choose a mode");
  ModeSelectionMenu& modes = screen.AddComponent<ModeSelectionMenu>();
  MakeButton(ctx.engine, screen, "FreeDriveButton", "Free drive", SelectMode(modes, 1));
  MakeButton(ctx.engine, screen, "LevelsButton", "Levels", SelectMode(modes, 2));
  // Identifier 3 leads to level mode as well; its button carries the overlay until level 5.
  Button& challenge = MakeButton(ctx.engine, screen, "ChallengeButton", "Challenge", SelectMode(modes, 3));
  GameObject& overlay = MakePanel(ctx.engine, challenge.gameObject(), "LockOverlay");
  Text& message = MakeText(ctx.engine, overlay, "Message", "Unlock level 5 to open");
  if (message.layout) {  // clear of the info button at the button's right end
    Rect r = message.layout->offset;
    r.width -= challenge.rect.height;
    Place(message, message.layout->anchorX, message.layout->anchorY, r);
  }
  MakeButton(ctx.engine, overlay, "InfoButton", "Info", OnMode(modes, &ModeSelectionMenu::showEndlessLockInfo));
  modes.lockOverlay = overlay;

  GameObject& info = MakePanel(ctx.engine, screen, "ChallengeInfo", false);
  MakeText(ctx.engine, info, "Message", "Challenge opens once you have unlocked level 5.");
  MakeButton(ctx.engine, info, "CloseButton", "Close", OnMode(modes, &ModeSelectionMenu::hideEndlessLockInfo));
  modes.endlessModeInfo = info;

  PlaceBackButton(
      MakeButton(ctx.engine, screen, "ModeBackButton", "Back", OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu)));
  return screen;
}

GameObject& BuildViewAdPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "ViewAdPopup", "Advertisement");
  MakeText(ctx.engine, popup, "Message", "An advertisement follows");
  return popup;
}

}  // namespace vg
