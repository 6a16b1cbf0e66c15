// The menu controller through the running game: screens, history, popups, the back key,
// the exit dialog, the start sequence with the flags a level leaves, and the settings it
// applies.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace vg::test {
namespace {

using History = std::vector<MenuNames>;

// GoogleTest builds a new fixture for each test, so each one begins with its own started game. The
// helpers read both the scene objects and the controller's fields, because the two can disagree.
class MenuNavigationTest : public testing::Test {
 protected:
  // The one screen that is active, checked against the controller's own record.
  MenuNames ShownScreen() {
    std::vector<MenuNames> active;
    for (int i = 0; i < kMenuCount; ++i)
      if (game.menu().menusList[i]->activeInHierarchy()) active.push_back(static_cast<MenuNames>(i));
    // This is an EXPECT because ASSERT cannot be used in a function that returns a value. The code
    // therefore runs on after a failure, and the fallback to MAIN_MENU keeps front() from being
    // called on an empty list.
    EXPECT_EQ(active.size(), 1u);
    EXPECT_EQ(active.empty() ? MenuNames::MAIN_MENU : active.front(), game.menu().currentMenuName);
    return active.empty() ? MenuNames::MAIN_MENU : active.front();
  }
  int ActivePopups() {
    int n = 0;
    // Each bool adds 0 or 1, so the sum is the number of popups active in the scene, whatever the
    // controller's flag says.
    for (const auto& p : game.menu().subMenusList) n += p->activeInHierarchy();
    return n;
  }
  bool ExitDialogShown() { return game.menu().exitDialog->activeInHierarchy(); }

  GameHarness game;
};

TEST_F(MenuNavigationTest, FreshStartShowsMainMenuWithAuthoredBalancesAndRank) {
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["scene"], "UIScene");
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/GoldText"], "500");
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/CashText"], "2000");
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/RankText"], "1");
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU}));
  EXPECT_EQ(ActivePopups(), 0);
  EXPECT_FALSE(ExitDialogShown());
  // The test itself has saved nothing, so both files must come from the start sequence.
  EXPECT_TRUE(FileExists(game.dir() / "GameState.Gd"));
  EXPECT_TRUE(FileExists(game.dir() / "Promodata.Gd"));
}

TEST_F(MenuNavigationTest, HistoryAfterPlayAndBackToStartUnwindsThenAsksToQuit) {
  game.Tap("PlayButton");
  EXPECT_EQ(ShownScreen(), MenuNames::MODE_SELCT_MENU);
  game.Tap("ModeBackButton");
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  // The mode screen's own back button shows the main menu as a new entry instead of removing one,
  // so the history grows to three. The shown screen is the last element.
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU, MenuNames::MODE_SELCT_MENU, MenuNames::MAIN_MENU}));

  // The back key does remove entries: three become MAIN_MENU, MODE_SELCT_MENU, then MAIN_MENU
  // alone. With one entry left there is nothing to return to, so the third press opens the exit
  // dialog and leaves the history untouched.
  game.host().Back();
  EXPECT_EQ(ShownScreen(), MenuNames::MODE_SELCT_MENU);
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU, MenuNames::MODE_SELCT_MENU}));
  game.host().Back();
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  EXPECT_FALSE(ExitDialogShown());
  game.host().Back();
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  EXPECT_TRUE(ExitDialogShown());
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU}));
}

TEST_F(MenuNavigationTest, ShowingTheShownScreenAgainKeepsItActiveAndGrowsTheHistory) {
  game.menu().showMenu(MenuNames::MAIN_MENU);
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  // Showing a screen does not check for duplicates, so the same name stands in the history twice.
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU, MenuNames::MAIN_MENU}));
}

TEST_F(MenuNavigationTest, BackWithAPopupOpenClosesOnlyThePopup) {
  game.Tap("SettingsButton");
  // The flag, the popup's name and the active object are checked separately, because a popup can
  // be hidden without the flag being cleared.
  EXPECT_TRUE(game.menu().isSubMenuVisible);
  EXPECT_EQ(game.menu().currentSubMenu, SubMenuNames::SETTING_MENU);
  EXPECT_EQ(ActivePopups(), 1);
  game.host().Back();
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  EXPECT_EQ(ActivePopups(), 0);
  EXPECT_FALSE(ExitDialogShown());

  // Deeper in the history the popup still goes first, and the history stays as it was.
  game.Tap("PlayButton");
  game.menu().showSubMenu(SubMenuNames::VIEW_AD);
  game.host().Back();
  EXPECT_EQ(ActivePopups(), 0);
  EXPECT_EQ(ShownScreen(), MenuNames::MODE_SELCT_MENU);
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU, MenuNames::MODE_SELCT_MENU}));
  // Only this second press reaches the history, since the first was used up by the popup.
  game.host().Back();
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
}

TEST_F(MenuNavigationTest, OpeningAPopupHidesTheOtherAndItsCloseButtonClosesIt) {
  game.menu().showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
  // The first popup is not closed by hand, so showSubMenu itself must hide it for the count below
  // to be one.
  game.menu().showSubMenu(SubMenuNames::OUT_OF_CASH);
  EXPECT_EQ(ActivePopups(), 1);
  EXPECT_TRUE(game.menu().subMenusList[static_cast<int>(SubMenuNames::OUT_OF_CASH)]->activeInHierarchy());
  // The full path is needed because CloseButton is not a unique name; the mode screen's
  // information panel has one too.
  game.Tap("Canvas/OutOfCashPopup/CloseButton");
  EXPECT_EQ(ActivePopups(), 0);
  EXPECT_FALSE(game.menu().isSubMenuVisible);
}

TEST_F(MenuNavigationTest, APopupThatHidesItselfLeavesTheFlagSoBackOnlyHidesItAgain) {
  game.menu().showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
  // This bypasses CloseSubMenu, so the object is hidden while isSubMenuVisible stays true.
  game.menu().subMenusList[static_cast<int>(SubMenuNames::FREE_GOLD_POPUP)]->SetActive(false);
  // The controller goes by its flag, so this press is spent on clearing it even though nothing is
  // visible. The exit dialog has to wait for the next press.
  game.host().Back();
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  EXPECT_FALSE(ExitDialogShown());
  game.host().Back();
  EXPECT_TRUE(ExitDialogShown());
}

TEST_F(MenuNavigationTest, BackDuringTheLoadingPopupHidesItAndTheLoadGoesOn) {
  game.menu().showSubMenu(SubMenuNames::LOADING);
  // The handle is kept so that the load can still be checked after the popup is hidden and the
  // scene has changed.
  auto load = game.engine().LoadSceneAsync("demo");
  game.host().Back();
  EXPECT_EQ(ActivePopups(), 0);
  game.host().Frames(10);
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(game.engine().activeSceneName(), "demo");
}

TEST_F(MenuNavigationTest, ExitDialogReopensOnBackCancelsAndConfirmQuits) {
  game.host().Back();
  ASSERT_TRUE(ExitDialogShown());
  game.host().Back();  // no popup flag is set by the dialog: it is shown again
  EXPECT_TRUE(ExitDialogShown());
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  game.Tap("ExitCancelButton");
  EXPECT_FALSE(ExitDialogShown());
  EXPECT_FALSE(game.engine().quitRequested());
  // Cancel closed the dialog, so it has to be opened again before the confirm button can be
  // tapped.
  game.host().Back();
  game.Tap("ExitConfirmButton");
  EXPECT_TRUE(game.engine().quitRequested());
}

TEST_F(MenuNavigationTest, ALevelsRequestsShapeTheNextMenuStart) {
  // The three flags and modeBefore are what a level leaves behind; modeAfter, history and
  // levelUpShown are what the next menu start must make of them.
  struct Case {
    const char* name;
    bool goToGarage, campaign, rankUp;
    MConstants::GAME_MODES modeBefore, modeAfter;
    History history;
    bool levelUpShown;
  };
  const Case cases[] = {
      {"next level in level mode", true, true, false, MConstants::GAME_MODES::FREE, MConstants::GAME_MODES::LEVEL,
       {MenuNames::MAIN_MENU, MenuNames::ENVIORNMENT_SELECTION}, false},
      {"environment screen without the campaign flag keeps the mode", true, false, false,
       MConstants::GAME_MODES::FREE, MConstants::GAME_MODES::FREE,
       {MenuNames::MAIN_MENU, MenuNames::ENVIORNMENT_SELECTION}, false},
      {"campaign flag alone is not acted on", false, true, false, MConstants::GAME_MODES::FREE,
       MConstants::GAME_MODES::FREE, {MenuNames::MAIN_MENU}, false},
      {"rank up opens the level-up popup", false, false, true, MConstants::GAME_MODES::LEVEL,
       MConstants::GAME_MODES::LEVEL, {MenuNames::MAIN_MENU}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are static members that the start sequence reads, so they must be set before the
    // menu is reloaded.
    MainMenuManager::isGoToGrage = c.goToGarage;
    MainMenuManager::isGoToCampaign = c.campaign;
    MainMenuManager::isRankUp = c.rankUp;
    MConstants::CurrentGameMode = c.modeBefore;
    game.ReloadMenu();
    EXPECT_EQ(MConstants::CurrentGameMode, c.modeAfter);
    EXPECT_EQ(game.menu().menusStack, c.history);
    EXPECT_EQ(ShownScreen(), c.history.back());
    EXPECT_FALSE(MainMenuManager::isGoToGrage);
    EXPECT_FALSE(MainMenuManager::isRankUp);
    // The campaign flag is consumed only together with the garage flag.
    EXPECT_EQ(MainMenuManager::isGoToCampaign, c.campaign && !c.goToGarage);
    // currentSubMenu alone does not say whether a popup is open, so it counts only together with
    // the visibility flag.
    EXPECT_EQ(game.menu().isSubMenuVisible && game.menu().currentSubMenu == SubMenuNames::LEVEL_UP, c.levelUpShown);
    // Static state outlives a menu reload, and the third row ends with isGoToCampaign still true,
    // so the state is reset before the next row.
    StaticState::ResetAll();
  }
}

TEST_F(MenuNavigationTest, ReturningToTheEnvironmentScreenOneBackShowsTheMainMenu) {
  MainMenuManager::isGoToGrage = true;
  MainMenuManager::isGoToCampaign = true;
  game.ReloadMenu();
  ASSERT_EQ(ShownScreen(), MenuNames::ENVIORNMENT_SELECTION);
  // The start sequence puts the main menu in the history before the environment screen, so one
  // press finds it there instead of opening the exit dialog.
  game.host().Back();
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  EXPECT_FALSE(ExitDialogShown());
}

TEST_F(MenuNavigationTest, StartAppliesTheSavedControlScheme) {
  using MC = VehicleSettings::MobileController;
  struct Case {
    int selected;
    MC before, after;
  };
  // Indices 0, 1 and 2 select touch screen, gyro and steering wheel. In those rows before differs
  // from after, so a start that applied nothing would fail; in the last two rows they are equal,
  // because an unknown index must change nothing.
  const Case cases[] = {
      {0, MC::Joystick, MC::TouchScreen},
      {1, MC::TouchScreen, MC::Gyro},
      {2, MC::TouchScreen, MC::SteeringWheel},
      {3, MC::SteeringWheel, MC::SteeringWheel},  // unknown index: the scheme stays
      {-1, MC::Gyro, MC::Gyro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected);
    game.profile().SelectedControl = c.selected;
    // The reload creates a new store that reads the file, so an index set only in memory would be
    // lost before the start sequence could apply it.
    PlayerDataController::Instance->Save();
    VehicleSettings::Instance().selectedMobileController = c.before;
    game.ReloadMenu();
    EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, c.after);
  }
  // A direct call with 3 never picks the joystick or anything else.
  game.menu().ChangeController(1);
  // The call before this one selected the gyro, so the gyro must still be selected afterwards.
  game.menu().ChangeController(3);
  EXPECT_EQ(VehicleSettings::Instance().selectedMobileController, MC::Gyro);
}

TEST_F(MenuNavigationTest, StartAppliesSoundAndQuality) {
  struct Case {
    bool sound, high;
    float volume;
    int quality;
  };
  // Sound maps to volume 1 or 0 and high quality to level 5 or 1. All four combinations are run,
  // so a setting that leaked into the other would show.
  const Case cases[] = {{true, false, 1.0f, 1}, {false, false, 0.0f, 1}, {false, true, 0.0f, 5}, {true, true, 1.0f, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "sound " << c.sound << " high " << c.high);
    game.profile().isSoundOn = c.sound;
    game.profile().isHighQuality = c.high;
    PlayerDataController::Instance->Save();
    // Volume 0.5 and level 3 are values that no row expects, so a match after the reload can only
    // come from the start sequence.
    game.engine().SetGlobalVolume(0.5f);
    game.engine().quality().SetQualityLevel(3, false);
    game.ReloadMenu();
    EXPECT_EQ(game.engine().globalVolume(), c.volume);
    EXPECT_EQ(game.engine().quality().GetQualityLevel(), c.quality);
    EXPECT_TRUE(game.engine().quality().lastChangeApplied());
  }
}

TEST_F(MenuNavigationTest, RefreshDataShowsTheProfileAndHidesAFollowedPromotion) {
  game.profile().PlayerGold = 1234;
  game.profile().PlayerCash = 0;
  game.profile().Rank = 7;
  // Nothing is saved here: RefreshData must take its values from the profile in memory. A zero
  // balance is shown as "0", not as an empty text.
  game.menu().RefreshData();
  const nlohmann::json s = game.State();
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/GoldText"], "1234");
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/CashText"], "0");
  EXPECT_EQ(s["texts"]["Canvas/MainMenu/RankText"], "7");
  EXPECT_TRUE(game.menu().promoIcon->activeSelf());
  game.profile().isPromoClicked = true;
  // RefreshData also decides the promotion icon's state: active while isPromoClicked is false,
  // hidden once it is true.
  game.menu().RefreshData();
  EXPECT_FALSE(game.menu().promoIcon->activeSelf());
}

TEST_F(MenuNavigationTest, EachMenuLoadCreatesTheStoresAgainWhileServicesPersist) {
  // Weak, so the old store reads as gone even when the allocator reuses its address.
  const Ref<PlayerDataController> store = PlayerDataController::Instance;
  // The plain pointer is kept only to compare addresses later; unlike the store, this object must
  // survive both reloads.
  AnalyticsScript* analytics = AnalyticsScript::instance.get();
  game.profile().SensivityValue = 0.7f;  // no operation saved it
  game.profile().PlayerGold = 900;
  // Save writes the whole profile, so the sensitivity of 0.7 reaches the file along with the gold
  // of 900.
  PlayerDataController::Instance->Save();
  game.ReloadMenu();
  game.ReloadMenu();
  // The reference turns false when its object is destroyed, which is how the test sees that the
  // old store did not stay alive beside the new one.
  EXPECT_FALSE(store) << "the first store is gone";
  EXPECT_TRUE(PlayerDataController::Instance) << "a new store read the file again";
  EXPECT_EQ(AnalyticsScript::instance.get(), analytics);
  EXPECT_EQ(game.profile().SensivityValue, 0.7f) << "saved together with the gold";
  // This time no save follows, so the reload must bring back 0.7 from the file.
  game.profile().SensivityValue = 0.4f;
  game.ReloadMenu();
  EXPECT_EQ(game.profile().SensivityValue, 0.7f) << "an unsaved change is dropped";
  // Three reloads have happened by now, so an object created on each load without the old one
  // going away would be counted more than once.
  int servicesRoots = 0, storeCount = 0;
  for (GameObject* root : game.engine().roots()) servicesRoots += root->name == "Services";
  storeCount = static_cast<int>(game.engine().FindObjectsOfType<PlayerDataController>(true).size());
  EXPECT_EQ(servicesRoots, 1);
  EXPECT_EQ(storeCount, 1);
  EXPECT_EQ(game.State()["texts"]["Canvas/MainMenu/GoldText"], "900");
}

TEST_F(MenuNavigationTest, ARestartedApplicationKeepsTheSavedProfile) {
  game.profile().PlayerGold = 42;
  PlayerDataController::Instance->Save();
  // Starting again on the same harness keeps its save directory. The 42 differs from the authored
  // 500, so it can only have been read from the file.
  game.Start();
  EXPECT_EQ(game.State()["texts"]["Canvas/MainMenu/GoldText"], "42");
}

TEST_F(MenuNavigationTest, AnInvalidScreenOrPopupIsRefusedWithAnError) {
  // Both values lie outside their lists. The calls must return without touching the screen, the
  // history or the popup flag, instead of using the value as an index.
  game.menu().showMenu(static_cast<MenuNames>(7));
  game.menu().showSubMenu(static_cast<SubMenuNames>(-1));
  EXPECT_EQ(ShownScreen(), MenuNames::MAIN_MENU);
  EXPECT_EQ(game.menu().menusStack, (History{MenuNames::MAIN_MENU}));
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  // The count covers both refused calls, and this exact text must have been logged once.
  EXPECT_EQ(game.engine().log().Count("MainMenuManager: no screen for ?"), 1u);
}


TEST_F(MenuNavigationTest, AnOpenPopupCoversTheScreenUnderIt) {
  game.Tap("SettingsButton");
  // The state's button list leaves out buttons that cannot be reached, so the covered PlayButton
  // must be missing from it.
  const auto buttons = game.State()["buttons"];
  EXPECT_EQ(std::count(buttons.begin(), buttons.end(), "Canvas/MainMenu/PlayButton"), 0) << buttons.dump();
  // The host's Tap returns the reason a tap was refused, naming what lies on top, and an empty
  // string when the tap went through.
  EXPECT_EQ(game.host().Tap("PlayButton"), "'PlayButton' is covered by Canvas/SettingsPopup/Backdrop");
  game.host().Back();  // closes the popup
  EXPECT_EQ(game.host().Tap("PlayButton"), "");
}

}  // namespace
}  // namespace vg::test
