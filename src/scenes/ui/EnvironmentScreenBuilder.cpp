// Environment-selection screen: one button per authored environment with its price and
// lock overlay, the level grid below them, and the environment unlock popup.
#include "scenes/ui/EnvironmentScreenBuilder.h"

#include <string>

#include "menus/EnviornmentSelectionMenu.h"
#include "menus/EnvironmentLockController.h"
#include "menus/EnvironmentPopupManager.h"
#include "menus/MainMenuManager.h"
#include "scenes/ui/LevelGridBuilder.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {

GameObject& BuildEnvironmentSelectionScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "EnvironmentSelection", "Choose an environment");
  EnviornmentSelectionMenu& chooser = screen.AddComponent<EnviornmentSelectionMenu>();
  chooser.menuManger = ctx.menu;

  GameObject& row = MakePanel(ctx.engine, screen, "Environments");
  for (const EnvironmentContent& environment : ctx.content.profile.envioronmentList) {
    const int id = environment.ID;
    const std::string number = std::to_string(id);
    Button& button = MakeButton(ctx.engine, row, "Environment" + number, "Environment " + number,
                                [c = Ref<EnviornmentSelectionMenu>(chooser), id] {
                                  if (c) c->SelectEnviornMent(id);
                                });
    EnvironmentLockController& lock = button.gameObject().AddComponent<EnvironmentLockController>();
    lock.EnvironmentId = id;
    lock.priceText = MakeText(ctx.engine, button.gameObject(), "Price", std::to_string(environment.UnlockPrice));
    GameObject& overlay = MakePanel(ctx.engine, button.gameObject(), "Lock");
    MakeText(ctx.engine, overlay, "Label", "Locked");
    lock.lockOverLay = overlay;
  }

  BuildLevelGrid(ctx, screen);
  PlaceBackButton(MakeButton(ctx.engine, screen, "EnvironmentBackButton", "Back",
                             OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu)));
  return screen;
}

GameObject& BuildEnvUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "EnvUnlockPopup", "Unlock environment");
  EnvironmentPopupManager& content = popup.AddComponent<EnvironmentPopupManager>();
  content.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", "0");
  const Ref<GameObject>& screen = ctx.menu.menusList[static_cast<std::size_t>(MenuNames::ENVIORNMENT_SELECTION)];
  Ref<EnviornmentSelectionMenu> chooser = screen ? screen->GetComponent<EnviornmentSelectionMenu>() : nullptr;
  // Closed first: the purchase then opens the loading popup, which must stay.
  MakeButton(ctx.engine, popup, "ConfirmButton", "Unlock", [m = Ref<MainMenuManager>(ctx.menu), chooser] {
    if (m) m->CloseSubMenu();
    if (chooser) chooser->UnlockEnviornment();
  });
  return popup;
}

}  // namespace vg
