// The environment screen in the running game: which scene each environment requests, the
// gold gate at an exact balance, a purchase with its save and event order, the buttons'
// prices and overlays, and saved numbers that lie outside the environment list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/EnviornmentSelectionMenu.h"
#include "menus/OutOfCashMenu.h"
#include "platform/ui/Button.h"
#include "profile/ProfileCodec.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

constexpr const char* kButtons = "Canvas/EnvironmentSelection/Environments/";

// The running game with the environment screen's probes.
struct EnvironmentWorld {
  void OpenScreen() {
    game.Tap("PlayButton");
    game.Tap("LevelsButton");
    ASSERT_EQ(game.menu().currentMenuName, MenuNames::ENVIORNMENT_SELECTION);
    game.Record();
  }
  void Reshow() {
    game.menu().showMenu(MenuNames::MAIN_MENU);
    game.menu().showMenu(MenuNames::ENVIORNMENT_SELECTION);
  }
  EnviornmentSelectionMenu& chooser() {
    return *game.menu().menusList[static_cast<std::size_t>(MenuNames::ENVIORNMENT_SELECTION)]
                ->GetComponent<EnviornmentSelectionMenu>();
  }
  bool PopupOpen(SubMenuNames popup) {
    return game.menu().isSubMenuVisible && game.menu().currentSubMenu == popup &&
           game.menu().subMenusList[static_cast<std::size_t>(popup)]->activeInHierarchy();
  }
  PlayerDataSerializeable Saved() {
    auto decoded = ProfileCodec::decode(ReadBytes(game.dir() / "GameState.Gd"));
    EXPECT_TRUE(decoded.profile) << decoded.error;
    return decoded.profile.value_or(PlayerDataSerializeable{});
  }
  std::vector<std::string> EventNames() {
    std::vector<std::string> names;
    for (const AnalyticsEvent& e : game.analytics().events()) names.push_back(e.name);
    return names;
  }
  std::string Text(const std::string& path) {
    const auto texts = game.State()["texts"];
    return texts.contains(path) ? texts[path].get<std::string>() : "<hidden>";
  }
  std::size_t Warnings() {
    std::size_t n = 0;
    for (const LogEntry& e : game.engine().log().entries()) n += e.level == LogLevel::Warning;
    return n;
  }

  GameHarness game;
};

class EnvironmentSelectionTest : public testing::Test, protected EnvironmentWorld {};

TEST(EnvironmentChoiceTest, UnlockedEnvironmentRequestsItsNamedSceneOpensLoadingAndReports) {
  // Distinct scene names show which name each number uses (the content gives all three the same).
  const char* names[] = {"EnvOneProbe", "EnvTwoProbe", "EnvThreeProbe"};
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE("environment " + std::to_string(id));
    EnvironmentWorld w;
    GameHarness& game = w.game;
    MConstants::Env_1 = names[0];
    MConstants::Env_2 = names[1];
    MConstants::Env_3 = names[2];
    for (const char* n : names) game.engine().RegisterScene(n, [](Engine& e) { e.CreateObject("LevelRoot"); });
    for (PlayerEnvironment& e : game.profile().envioronmentList) e.isLocked = false;
    w.OpenScreen();
    const auto saves = PlayerDataController::Instance->saveCount;
    // Clicked without running a frame: the load replaces the menu scene at the frame's end.
    Button* button = game.engine().Find(kButtons + ("Environment" + std::to_string(id)))->GetComponent<Button>();
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(game.profile().CurrentEnvironment, id);
    EXPECT_TRUE(w.PopupOpen(SubMenuNames::LOADING));
    EXPECT_TRUE(game.engine().sceneLoadPending());
    ASSERT_EQ(game.analytics().events().size(), 1u);
    EXPECT_EQ(game.analytics().events()[0].name, "SelectEnviroment");
    EXPECT_EQ(game.analytics().events()[0].parameters, (AnalyticsParameters{{"Enviroment", std::to_string(id)}}));
    EXPECT_EQ(PlayerDataController::Instance->saveCount, saves) << "the choice is not saved here";
    game.host().Frames(1);
    EXPECT_EQ(game.engine().activeSceneName(), names[id - 1]);
  }
}

TEST_F(EnvironmentSelectionTest, UnlockedEnvironmentLoadsTheLevelScene) {
  OpenScreen();
  game.Tap(std::string(kButtons) + "Environment1");
  game.host().Frames(3);
  EXPECT_EQ(game.engine().activeSceneName(), MConstants::Env_1);
  bool reported = false;
  for (const LogEntry& e : game.engine().log().entries())
    reported |= e.level == LogLevel::Error && e.message.find(MConstants::Env_1) != std::string::npos;
  EXPECT_FALSE(reported);
}

TEST(EnvironmentChoiceTest, GoldGateAtAnExactBalance) {
  struct Case {
    int goldBelowPrice;
    SubMenuNames popup;
    std::string required, total;  // the popup's texts
  };
  const Case cases[] = {
      {1, SubMenuNames::OUT_OF_CASH, "1", "2499"},
      {0, SubMenuNames::ENV_UNLOCK_POPUP, "2500", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gold " + std::to_string(c.goldBelowPrice) + " below the price");
    EnvironmentWorld w;
    GameHarness& game = w.game;
    OutOfCashMenu::isCarBuy = true;  // as a refused car would have left it
    const int price = game.profile().envioronmentList[1].UnlockPrice;
    ASSERT_EQ(price, 2500);
    game.profile().PlayerGold = price - c.goldBelowPrice;
    w.OpenScreen();
    game.Tap(std::string(kButtons) + "Environment2");
    EXPECT_TRUE(w.PopupOpen(c.popup));
    EXPECT_EQ(game.profile().CurrentEnvironment, 2);
    EXPECT_EQ(game.profile().PlayerGold, price - c.goldBelowPrice) << "nothing is charged by the choice";
    EXPECT_TRUE(game.profile().envioronmentList[1].isLocked);
    EXPECT_TRUE(game.analytics().events().empty());
    EXPECT_EQ(game.engine().activeSceneName(), "UIScene");
    if (c.popup == SubMenuNames::OUT_OF_CASH) {
      EXPECT_FALSE(OutOfCashMenu::isCarBuy);
      EXPECT_EQ(w.Text("Canvas/OutOfCashPopup/RequiredCoins"), c.required);
      EXPECT_EQ(w.Text("Canvas/OutOfCashPopup/TotalCoins"), c.total);
    } else {
      EXPECT_EQ(w.Text("Canvas/EnvUnlockPopup/RequiredCoins"), c.required);
    }
  }
}

TEST_F(EnvironmentSelectionTest, PurchasePaysSavesRefreshesLoadsAndReportsSelectionBeforeUnlock) {
  MConstants::Env_2 = "EnvTwoProbe";  // an unregistered name: the menu stays up to be looked at
  game.profile().PlayerGold = 2500;
  OpenScreen();
  EXPECT_EQ(Text(std::string(kButtons) + "Environment2/Lock/Label"), "Locked");
  const auto saves = PlayerDataController::Instance->saveCount;
  game.Tap(std::string(kButtons) + "Environment2");
  game.Tap("Canvas/EnvUnlockPopup/ConfirmButton");

  EXPECT_EQ(game.profile().PlayerGold, 0);
  EXPECT_FALSE(game.profile().envioronmentList[1].isLocked);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, saves + 1);
  const PlayerDataSerializeable saved = Saved();
  EXPECT_EQ(saved.PlayerGold, 0);
  EXPECT_FALSE(saved.envioronmentList[1].isLocked);
  EXPECT_EQ(saved.CurrentEnvironment, 2);
  EXPECT_EQ(game.menu().PlayerGoldText->text, "0");
  EXPECT_TRUE(PopupOpen(SubMenuNames::LOADING)) << "the confirmation closed, the loading popup stays";
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"SelectEnviroment", "UnlockEnviroment"}));
  for (const AnalyticsEvent& e : game.analytics().events())
    EXPECT_EQ(e.parameters, (AnalyticsParameters{{"Enviroment", "2"}}));

  // Shown again, the bought environment's button drops its overlay; a locked one keeps it.
  game.host().Back();  // closes the loading popup; the probe scene does not exist
  Reshow();
  EXPECT_EQ(Text(std::string(kButtons) + "Environment2/Lock/Label"), "<hidden>");
  EXPECT_EQ(Text(std::string(kButtons) + "Environment2/Lock/Price"), "<hidden>") << "a bought one shows no price";
  EXPECT_EQ(Text(std::string(kButtons) + "Environment3/Lock/Label"), "Locked");
  EXPECT_EQ(Text(std::string(kButtons) + "Environment3/Lock/Price"), "6000");

  // The bought environment now loads at once, without another charge.
  game.Record();
  game.Tap(std::string(kButtons) + "Environment2");
  EXPECT_EQ(game.profile().PlayerGold, 0);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"SelectEnviroment"}));
}

TEST_F(EnvironmentSelectionTest, EntryWhoseNumberDiffersFromItsPositionCountsAsUnlocked) {
  game.profile().envioronmentList[1].ID = 7;  // locked, but not numbered 2
  MConstants::Env_2 = "EnvTwoProbe";
  OpenScreen();
  game.Tap(std::string(kButtons) + "Environment2");
  EXPECT_TRUE(PopupOpen(SubMenuNames::LOADING));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"SelectEnviroment"}));
  // Its button finds no entry numbered 2 that is unlocked, so the overlay stays.
  EXPECT_EQ(Text(std::string(kButtons) + "Environment2/Lock/Label"), "Locked");
}

TEST_F(EnvironmentSelectionTest, NumbersOutsideTheListAreRefusedWithAWarning) {
  // A save with fewer environments than the screen has buttons, and a stale current number.
  PlayerEnvironment first = game.profile().envioronmentList[0];
  game.profile().envioronmentList.clear();
  game.profile().envioronmentList.push_back(first);
  game.profile().CurrentEnvironment = 3;
  const int gold = game.profile().PlayerGold;
  OpenScreen();
  const std::size_t warningsAtShow = Warnings();
  EXPECT_GE(warningsAtShow, 2u) << "buttons 2 and 3 have no entry";
  EXPECT_EQ(Text(std::string(kButtons) + "Environment3/Lock/Label"), "Locked");

  game.Tap(std::string(kButtons) + "Environment3");
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  EXPECT_EQ(game.profile().CurrentEnvironment, 3) << "left as it was";
  EXPECT_EQ(Warnings(), warningsAtShow + 1);

  const auto saves = PlayerDataController::Instance->saveCount;
  chooser().UnlockEnviornment();  // as a stale confirmation would
  EXPECT_EQ(game.profile().PlayerGold, gold);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, saves);
  EXPECT_EQ(Warnings(), warningsAtShow + 2);
  EXPECT_TRUE(game.analytics().events().empty());

  // The unlock popup's price falls back to the nearest entry.
  game.menu().showSubMenu(SubMenuNames::ENV_UNLOCK_POPUP);
  EXPECT_EQ(Text("Canvas/EnvUnlockPopup/RequiredCoins"), "0");
  EXPECT_EQ(Warnings(), warningsAtShow + 3);

  for (int id : {0, -5, 4}) {
    chooser().SelectEnviornMent(id);
    EXPECT_EQ(game.profile().CurrentEnvironment, 3);
  }
  EXPECT_TRUE(game.analytics().events().empty());
}

}  // namespace
}  // namespace vg::test
