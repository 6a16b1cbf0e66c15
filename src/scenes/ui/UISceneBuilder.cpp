// Menu scene assembly. Each screen and popup is built by its own part builder; this file
// only orders them and hands the menu controller its lists.
#include "scenes/ui/UISceneBuilder.h"

#include <utility>

#include "menus/MainMenuManager.h"
#include "scenes/ui/EnvironmentScreenBuilder.h"
#include "scenes/ui/ExitDialogBuilder.h"
#include "scenes/ui/GarageScreenBuilder.h"
#include "scenes/ui/LevelGridBuilder.h"
#include "scenes/ui/MainMenuScreenBuilder.h"
#include "scenes/ui/ModeScreenBuilder.h"
#include "scenes/ui/NoticePopupsBuilder.h"
#include "scenes/ui/OutwardActionsBuilder.h"
#include "scenes/ui/PurchasePopupsBuilder.h"
#include "scenes/ui/SceneWidgets.h"
#include "scenes/ui/SettingsPopupBuilder.h"
#include "scenes/ui/StoresBuilder.h"
#include "scenes/ui/UISceneContext.h"

namespace vg {

// Builds the menu scene in one pass: the stores, then a canvas carrying the menu controller, then
// the screens and popups, which reach that controller through a shared context. Each result goes
// into one of the controller's two lists at the index of its enum value, so its position does not
// depend on the order of the calls. The exit dialog has a field of its own.
void BuildUIScene(Engine& engine, const GameContent& content) {
  BuildStores(engine, content);

  GameObject& canvas = engine.CreateObject("Canvas");
  MainMenuManager& menu = canvas.AddComponent<MainMenuManager>();
  // The context is a local made of references, so it ends with this call; a click handler that
  // outlives the call must capture what it needs, not the context.
  UISceneContext ctx{engine, content, canvas, menu};

  // The list gets its full size first because the assignments below write by index; `kMenuCount`
  // must exceed every enum value used here.
  menu.menusList.resize(kMenuCount);
  menu.menusList[static_cast<int>(MenuNames::MAIN_MENU)] = BuildMainMenuScreen(ctx);
  menu.menusList[static_cast<int>(MenuNames::MODE_SELCT_MENU)] = BuildModeSelectionScreen(ctx);
  menu.menusList[static_cast<int>(MenuNames::ENVIORNMENT_SELECTION)] = BuildEnvironmentSelectionScreen(ctx);
  menu.menusList[static_cast<int>(MenuNames::VEHICLE_MENU)] = BuildGarageScreen(ctx);

  auto& popups = menu.subMenusList;
  popups.resize(kSubMenuCount);
  auto at = [&popups](SubMenuNames s) -> Ref<GameObject>& { return popups[static_cast<std::size_t>(s)]; };
  at(SubMenuNames::SETTING_MENU) = BuildSettingsPopup(ctx);
  at(SubMenuNames::CAR_UNLOCK_POPUP) = BuildCarUnlockPopup(ctx);
  at(SubMenuNames::CAR_UPGRADE_POPUP) = BuildCarUpgradePopup(ctx);
  at(SubMenuNames::OUT_OF_CASH) = BuildOutOfCashPopup(ctx);
  at(SubMenuNames::ENV_UNLOCK_POPUP) = BuildEnvUnlockPopup(ctx);
  at(SubMenuNames::LOADING) = BuildLoadingPopup(ctx);
  at(SubMenuNames::CONGRATS_POPUP) = BuildCongratsPopup(ctx);
  at(SubMenuNames::FREE_GOLD_POPUP) = BuildFreeGoldPopup(ctx);
  at(SubMenuNames::LEVEL_UP) = BuildLevelUpPopup(ctx);
  at(SubMenuNames::LEVEL_UNLOCK_POPUP) = BuildLevelUnlockPopup(ctx);
  at(SubMenuNames::NO_VIDEO_POPUP) = BuildNoVideoPopup(ctx);
  at(SubMenuNames::VIEW_AD) = BuildViewAdPopup(ctx);
  at(SubMenuNames::PRIVACY_POLICY) = BuildPrivacyPolicyPopup(ctx);

  // Fitting measures finished content, so it waits until the builders have returned. Empty slots
  // are skipped, and the exit dialog, built afterwards, is not fitted here.
  for (const Ref<GameObject>& popup : popups)
    if (popup) FitPopup(*popup);
  menu.exitDialog = BuildExitDialog(ctx);
}

// `content` must not be null: the callback dereferences it unchecked whenever the scene is built.
void RegisterUIScene(Engine& engine, std::shared_ptr<const GameContent> content) {
  engine.RegisterScene(kUISceneName, [content = std::move(content)](Engine& e) { BuildUIScene(e, *content); });
}

}  // namespace vg
