// Exit dialog. It is not one of the popups: back while it is shown shows it again.
#include "scenes/ui/ExitDialogBuilder.h"

#include "menus/MainMenuManager.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {

GameObject& BuildExitDialog(UISceneContext& ctx) {
  GameObject& dialog = MakePanel(ctx.engine, ctx.canvas, "ExitDialog", false);
  MakeBackdrop(ctx.engine, dialog);
  MakeText(ctx.engine, dialog, "Question", "Do you want to quit?");
  MakeButton(ctx.engine, dialog, "ExitConfirmButton", "Quit", OnMenu(ctx.menu, &MainMenuManager::QuitApp));
  MakeButton(ctx.engine, dialog, "ExitCancelButton", "Cancel", [d = Ref<GameObject>(dialog)] {
    if (d) d->SetActive(false);
  });
  return dialog;
}

}  // namespace vg
