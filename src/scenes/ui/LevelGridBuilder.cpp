// Level grid: under a heading that names the environment it plays, rows of one button per authored level of the first
// environment (every environment scene holds the same levels), each with its current,
// free-unlock and lock badges and its best stars; and the popup that offers the next level
// for a video.
#include "scenes/ui/LevelGridBuilder.h"

#include <string>

#include "menus/LevelBestStars.h"
#include "menus/LevelSelectionMenuManager.h"
#include "menus/LevelUIController.h"
#include "menus/MainMenuManager.h"
#include "platform/ui/Image.h"
#include "scenes/ui/GridCell.h"
#include "scenes/ui/SceneWidgets.h"

namespace vg {
namespace {
// The grid's rows, in reference canvas units from the top centre, under the environment row.
constexpr int kColumns = 5;
constexpr float kHeadingTop = 236, kGridTop = 288, kTileWidth = 220, kTileHeight = 96, kGap = 14;

Rect TileOf(std::size_t index) {
  const float left = -(kColumns * kTileWidth + (kColumns - 1) * kGap) / 2;
  const auto col = static_cast<float>(index % kColumns), row = static_cast<float>(index / kColumns);
  return {left + col * (kTileWidth + kGap), kGridTop + row * (kTileHeight + kGap), kTileWidth, kTileHeight};
}

GameObject& MakeBadge(Engine& engine, GameObject& parent, std::string name, std::string sprite, std::string label) {
  GameObject& badge = MakePanel(engine, parent, std::move(name), false);
  PlaceOver(badge.AddComponent<Image>(std::move(sprite)), *parent.GetComponent<Button>());
  MakeText(engine, badge, "Label", std::move(label));
  return badge;
}
}  // namespace

void BuildLevelGrid(UISceneContext& ctx, GameObject& environmentScreen) {
  GameObject& grid = MakePanel(ctx.engine, environmentScreen, "LevelGrid");
  LevelSelectionMenuManager& manager = grid.AddComponent<LevelSelectionMenuManager>();
  manager.menuManger = ctx.menu;
  if (ctx.content.environments.empty()) return;
  // The grid plays the first environment's levels: the heading names it when it has a name.
  const std::string& first = ctx.content.environments.front().name;
  Place(MakeText(ctx.engine, grid, "Heading", first.empty() ? "Levels" : first + " levels"), 0.5f, 0,
        {-300, kHeadingTop, 600, 48});
  std::size_t index = 0;
  for (const LevelDefinition& level : ctx.content.environments.front().levels) {
    const std::string number = std::to_string(level.number);
    Button& button = MakeButton(ctx.engine, grid, "Level" + number, number);
    Place(button, 0.5f, 0, TileOf(index++));
    GameObject& object = button.gameObject();
    LevelUIController& ui = object.AddComponent<LevelUIController>();
    ui.levelID = level.number;
    ui.levelButton = button;
    ui.levelNoText = object.GetComponent<Text>();
    ui.currentImage = MakeBadge(ctx.engine, object, "Current", "badge_current", "Current");
    ui.freeLockedImage = MakeBadge(ctx.engine, object, "Free", "badge_video", "Free with a video");
    ui.lockImage = MakeBadge(ctx.engine, object, "Lock", "badge_lock", "Locked");
    LevelBestStars& best = object.AddComponent<LevelBestStars>();
    best.levelID = level.number;
    best.stars = MakeText(ctx.engine, object, "BestStars", "");
    // In the button's top right corner, clear of its number and its badges' labels.
    if (button.layout) {
      Rect corner = button.layout->offset;
      corner.x += corner.width * 0.7f;
      corner.width *= 0.28f;
      corner.height *= 0.45f;
      Place(*best.stars, button.layout->anchorX, button.layout->anchorY, corner);
    }
    if (GridCell* cell = best.stars->gameObject().GetComponent<GridCell>()) cell->setEnabled(false);
    best.stars->gameObject().SetActive(false);
    button.AddListener([m = Ref<LevelSelectionMenuManager>(manager), u = Ref<LevelUIController>(ui)] {
      if (m && u) m->onLevelClick(*u);
    });
    manager.levelsList.push_back(ui);
  }
}

GameObject& BuildLevelUnlockPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "LevelUnlockPopup", "Unlock level");
  MakeText(ctx.engine, popup, "Message", "Watch a video to unlock the next level");
  const Ref<GameObject>& screen = ctx.menu.menusList[static_cast<std::size_t>(MenuNames::ENVIORNMENT_SELECTION)];
  Ref<LevelSelectionMenuManager> grid =
      screen ? screen->GetComponentInChildren<LevelSelectionMenuManager>(true) : nullptr;
  // Closed before the request, so that the broker's no-video popup is the one left open.
  MakeButton(ctx.engine, popup, "WatchButton", "Watch a video", [m = Ref<MainMenuManager>(ctx.menu), grid] {
    if (m) m->CloseSubMenu();
    if (grid) grid->UnlockLevelButtonClik();
  });
  return popup;
}

}  // namespace vg
