// What a player reads on the menu screens and popups: no text is drawn over another (a
// button's own label sits above the captions built inside it), every balance and price
// carries its caption, and the environment tiles, by their names, keep a row of their own above
// the level grid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

// The walk starts at b's parent, so an object is never its own ancestor, and it ends with false
// once a root's null parent is reached.
bool IsAncestor(const GameObject& a, const GameObject& b) {
  for (const GameObject* o = b.parent(); o; o = o->parent())
    if (o == &a) return true;
  return false;
}

bool Overlap(const Rect& a, const Rect& b) {
  // The shared span on an axis runs from the larger start to the smaller end, and comes out
  // negative when the boxes are apart. With a at x 0, width 100, and b at x 90, width 50, it is
  // min(100, 140) - max(0, 90) = 10.
  const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  // Both spans must exceed one unit, so texts that only touch, or share a sliver one unit wide, do
  // not count as overlapping.
  return w > 1 && h > 1;
}

std::vector<const Text*> VisibleTexts(GameObject& root) {
  std::vector<const Text*> texts;
  // Empty texts are left out because they draw nothing, yet their rects could still be counted as
  // collisions.
  for (const Text* t : root.GetComponentsInChildren<Text>(false))
    if (t->visible() && !t->text.empty()) texts.push_back(t);
  return texts;
}

// Every pair of visible texts under `root` that overlap, but a button's label and the texts
// inside the button.
std::vector<std::string> Collisions(GameObject& root) {
  std::vector<std::string> found;
  const std::vector<const Text*> texts = VisibleTexts(root);
  // Starting j at i + 1 tests each pair once and never a text against itself.
  for (std::size_t i = 0; i < texts.size(); ++i)
    for (std::size_t j = i + 1; j < texts.size(); ++j) {
      const GameObject& a = texts[i]->gameObject();
      const GameObject& b = texts[j]->gameObject();
      // Both orders are tried because the list does not say which text of a pair is the label. The
      // exemption needs the label's Text to sit on the same object as the Button; two captions
      // inside one button are still compared with each other.
      if ((a.GetComponent<Button>() && IsAncestor(a, b)) || (b.GetComponent<Button>() && IsAncestor(b, a))) continue;
      if (Overlap(texts[i]->rect, texts[j]->rect)) found.push_back(a.Path() + " over " + b.Path());
    }
  return found;
}

class MenuLayoutTest : public testing::Test {
 protected:
  GameHarness game;
  // The enum value is used directly as the index into menusList, with no range check, so the enum
  // order and the list order must agree.
  GameObject& Screen(MenuNames m) { return *game.menu().menusList[static_cast<std::size_t>(m)]; }
  GameObject& Popup(SubMenuNames s) { return *game.menu().subMenusList[static_cast<std::size_t>(s)]; }
};

TEST_F(MenuLayoutTest, NoTextIsDrawnOverAnotherOnAnyScreenOrPopup) {
  game.profile().CurrentSelectedVehicle = 2;  // a locked car: the buy button and the lock note
  for (MenuNames m : {MenuNames::MAIN_MENU, MenuNames::MODE_SELCT_MENU, MenuNames::ENVIORNMENT_SELECTION,
                      MenuNames::VEHICLE_MENU}) {
    game.menu().showMenu(m);
    game.host().Frames(1);
    SCOPED_TRACE(Screen(m).name);
    EXPECT_EQ(Collisions(Screen(m)), std::vector<std::string>{});
  }
  // Popups are walked by index over the whole list, so a newly added one is covered without
  // editing this test; the screens above are named one by one.
  for (std::size_t s = 0; s < game.menu().subMenusList.size(); ++s) {
    const auto popup = static_cast<SubMenuNames>(s);
    game.menu().showSubMenu(popup);
    game.host().Frames(1);
    SCOPED_TRACE(Popup(popup).name);
    EXPECT_EQ(Collisions(Popup(popup)), std::vector<std::string>{});
    game.menu().CloseSubMenu();
  }
}

// A popup's texts stand on its card, over the dimmed screen, not on the screen around it.
TEST_F(MenuLayoutTest, EveryPopupsTextsLieOnItsCard) {
  // ASSERT_TRUE returns from the function it stands in, so a popup without a card ends only this
  // lambda call and the loop goes on to the next popup.
  auto check = [](GameObject& popup) {
    SCOPED_TRACE(popup.name);
    GameObject* card = popup.Find("Card");
    ASSERT_TRUE(card && card->GetComponent<Image>());
    const Rect c = card->GetComponent<Image>()->rect;
    for (const Text* t : VisibleTexts(popup)) {
      const Rect r = t->rect;
      // The bounds are inclusive, so a text flush with the card's edge passes. On a card at x 100,
      // width 400, a text at x 450, width 60 ends at 510, past 500, and fails.
      EXPECT_TRUE(r.x >= c.x && r.y >= c.y && r.x + r.width <= c.x + c.width && r.y + r.height <= c.y + c.height)
          << t->gameObject().Path();
    }
  };
  for (std::size_t s = 0; s < game.menu().subMenusList.size(); ++s) {
    game.menu().showSubMenu(static_cast<SubMenuNames>(s));
    game.host().Frames(1);
    check(Popup(static_cast<SubMenuNames>(s)));
    game.menu().CloseSubMenu();
  }
  // The exit dialog is a member of its own and is not opened through showSubMenu, so it is
  // activated directly.
  game.menu().exitDialog->SetActive(true);
  game.host().Frames(1);
  check(*game.menu().exitDialog);
}

TEST_F(MenuLayoutTest, BalancesAndPricesCarryTheirCaptions) {
  struct Case {
    MenuNames screen;
    std::string value, caption;
  };
  const Case cases[] = {
      {MenuNames::MAIN_MENU, "Canvas/MainMenu/GoldText", "Gold"},
      {MenuNames::MAIN_MENU, "Canvas/MainMenu/CashText", "Cash"},
      {MenuNames::MAIN_MENU, "Canvas/MainMenu/RankText", "Rank"},
      {MenuNames::ENVIORNMENT_SELECTION, "Canvas/EnvironmentSelection/GoldText", "Gold"},
      {MenuNames::ENVIORNMENT_SELECTION, "Canvas/EnvironmentSelection/Environments/Environment2/Lock/Price", "gold"},
      {MenuNames::VEHICLE_MENU, "Canvas/Garage/UpgradeButton/UpgradePrice", "cash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    game.menu().showMenu(c.screen);
    game.host().Frames(1);
    const nlohmann::json texts = game.State()["texts"];
    EXPECT_TRUE(texts.contains(c.value));
    EXPECT_EQ(texts.value(c.value + "Label", std::string("<none>")), c.caption);
  }
}

TEST_F(MenuLayoutTest, EnvironmentTilesHaveTheirOwnRowAboveTheLevelGrid) {
  game.menu().showMenu(MenuNames::ENVIORNMENT_SELECTION);
  game.host().Frames(1);
  GameObject& screen = Screen(MenuNames::ENVIORNMENT_SELECTION);
  std::vector<Rect> environments, levels;
  std::vector<std::string> names;
  for (const Button* b : screen.Find("Environments")->GetComponentsInChildren<Button>(false)) {
    environments.push_back(b->rect);
    // The name is read from a Text on the button's own object, so each environment button must
    // carry one.
    names.push_back(b->gameObject().GetComponent<Text>()->text);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Grasslands", "Canyon", "Glacier"})) << "the authored names";
  // Passing true collects inactive level buttons as well, so the count below does not depend on
  // which of them are active.
  for (const Button* b : screen.Find("LevelGrid")->GetComponentsInChildren<Button>(true)) levels.push_back(b->rect);
  // The counts come first because front() on an empty list is undefined, and empty lists would let
  // the loops below pass without comparing anything.
  ASSERT_EQ(environments.size(), 3u);
  ASSERT_EQ(levels.size(), 15u);
  for (const Rect& e : environments) {
    EXPECT_FLOAT_EQ(e.y, environments.front().y) << "one row";
    // y grows downwards here: a tile at y 100 with height 80 ends at 180, and each level must
    // start below that.
    for (const Rect& l : levels) EXPECT_GT(l.y, e.y + e.height) << "every level below every environment";
  }
}

}  // namespace
}  // namespace vg::test
