// Exit dialog. It is not one of the popups: back while it is shown shows it again.
#include "scenes/ui/ExitDialogBuilder.h"

#include "menus/MainMenuManager.h"
#include "platform/ui/Image.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {

GameObject& BuildExitDialog(UISceneContext& ctx) {
  GameObject& dialog = MakePanel(ctx.engine, ctx.canvas, "ExitDialog", false);
  MakeBackdrop(ctx.engine, dialog);
  // A small card in the middle, over the dimmed main menu.
  Place(ctx.engine.CreateObject("Card", &dialog).AddComponent<Image>("popup_card"), 0.5f, 0.5f, {-360, -140, 720, 280});
  Place(MakeText(ctx.engine, dialog, "Question", "Do you want to quit?"), 0.5f, 0.5f, {-320, -110, 640, 80});
  Place(MakeButton(ctx.engine, dialog, "ExitConfirmButton", "Quit", OnMenu(ctx.menu, &MainMenuManager::QuitApp)), 0.5f,
        0.5f, {-300, 10, 280, 84});
  Place(MakeButton(ctx.engine, dialog, "ExitCancelButton", "Cancel",
                   [d = Ref<GameObject>(dialog)] {
                     if (d) d->SetActive(false);
                   }),
        0.5f, 0.5f, {20, 10, 280, 84});
  return dialog;
}

}  // namespace vg
