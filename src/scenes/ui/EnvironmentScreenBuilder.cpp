// Environment-selection screen: a row of environment tiles (a locked one shows its lock and
// its price in gold), the player's gold beside them, the level grid in its own rows below,
// and the environment unlock popup.
#include "scenes/ui/EnvironmentScreenBuilder.h"

#include <algorithm>
#include <string>

#include "menus/BalanceDisplay.h"
#include "menus/EnviornmentSelectionMenu.h"
#include "menus/EnvironmentLockController.h"
#include "menus/EnvironmentPopupManager.h"
#include "menus/MainMenuManager.h"
#include "platform/ui/Image.h"
#include "scenes/ui/LevelGridBuilder.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {
// The environment row, in reference canvas units from the top centre.
constexpr float kTileTop = 100, kTileHeight = 120, kTileWidth = 380, kTileGap = 20, kRowWidth = 1200;
}  // namespace

GameObject& BuildEnvironmentSelectionScreen(UISceneContext& ctx) {
  GameObject& screen = MakeScreen(ctx, "EnvironmentSelection", "Choose an environment");
  EnviornmentSelectionMenu& chooser = screen.AddComponent<EnviornmentSelectionMenu>();
  chooser.menuManger = ctx.menu;

  GameObject& row = MakePanel(ctx.engine, screen, "Environments");
  const auto& environments = ctx.content.profile.envioronmentList;
  const float count = static_cast<float>(environments.size());
  const float width = std::min(kTileWidth, (kRowWidth - (count - 1) * kTileGap) / std::max(count, 1.0f));
  float x = -(count * width + (count - 1) * kTileGap) / 2;
  for (const EnvironmentContent& environment : environments) {
    const int id = environment.ID;
    const std::string number = std::to_string(id);
    const EnvironmentDefinition* authored = ctx.content.Environment(id);
    const std::string label = authored && !authored->name.empty() ? authored->name : "Environment " + number;
    Button& button = MakeButton(ctx.engine, row, "Environment" + number, label,
                                [c = Ref<EnviornmentSelectionMenu>(chooser), id] {
                                  if (c) c->SelectEnviornMent(id);
                                });
    const Rect tile{x, kTileTop, width, kTileHeight};
    Place(button, 0.5f, 0, tile);
    x += width + kTileGap;
    EnvironmentLockController& lock = button.gameObject().AddComponent<EnvironmentLockController>();
    lock.EnvironmentId = id;
    // The lock and the price sit on the tile's lower part and go with the overlay, so a bought
    // environment shows no price and a locked one shows both side by side.
    GameObject& overlay = MakePanel(ctx.engine, button.gameObject(), "Lock");
    Image& shade = overlay.AddComponent<Image>("env_locked");
    PlaceOver(shade, button);
    const float lower = tile.y + tile.height * 0.56f, lowerHeight = tile.height * 0.38f;
    Place(MakeText(ctx.engine, overlay, "Label", "Locked"), 0.5f, 0, {tile.x + 8, lower, tile.width * 0.4f, lowerHeight});
    Text& price = MakeText(ctx.engine, overlay, "Price", std::to_string(environment.UnlockPrice));
    Place(price, 0.5f, 0, {tile.x + tile.width * 0.42f, lower, tile.width * 0.56f - 8, lowerHeight});
    Caption(ctx.engine, price, "gold", CaptionSide::Right);
    lock.priceText = price;
    lock.lockOverLay = overlay;
  }
  // The gold that buys environments, in the top-right corner as on the main menu.
  Text& gold = MakeText(ctx.engine, screen, "GoldText", "0");
  Place(gold, 1, 0, {-192, 12, 168, 72});
  Caption(ctx.engine, gold, "Gold", CaptionSide::Above);
  gold.gameObject().AddComponent<BalanceDisplay>().gold = gold;

  BuildLevelGrid(ctx, screen);
  PlaceBackButton(MakeButton(ctx.engine, screen, "EnvironmentBackButton", "Back",
                             OnMenu(ctx.menu, &MainMenuManager::BackToStartMenu)));
  return screen;
}

GameObject& BuildEnvUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "EnvUnlockPopup", "Unlock environment");
  EnvironmentPopupManager& content = popup.AddComponent<EnvironmentPopupManager>();
  content.requiredCoins = MakeText(ctx.engine, popup, "RequiredCoins", "0");
  Caption(ctx.engine, *content.requiredCoins, "Price in gold", CaptionSide::Left);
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
