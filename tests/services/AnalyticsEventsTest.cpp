// The event vocabulary, one row per sender: what the player (or a screen) does in the
// running game and the events that must reach the services, in order. Add a row for each
// sender as its screen is built.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "menus/SettingMenuManger.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

// Mode selection, from the main menu's play button.
void OpenModes(GameHarness& g) { g.Tap("PlayButton"); }
// The environment screen with the level grid, through level mode.
void OpenEnvironments(GameHarness& g) {
  // The order matters: the play button opens mode selection, and the levels button is on that
  // screen. Both taps send events of their own, which stay out of a row's result because this runs
  // before recording begins.
  g.Tap("PlayButton");
  g.Tap("LevelsButton");
}

// Shows the garage screen, as mode selection and the level grid do.
void OpenGarage(GameHarness& g) {
  // Switches the screen through the menu object instead of tapping through mode selection, so no
  // other sender is involved. The frame runs before a caller taps a garage button.
  g.menu().showMenu(MenuNames::VEHICLE_MENU);
  g.host().Frames(1);
}

// A row splits one scenario in two: events sent during the set-up are ignored, and those sent
// during the act must equal the expected list exactly, in content and order. An empty list is
// therefore a real check that the sender stays silent.
struct EventRow {
  const char* sender;                        // class and operation
  std::function<void(GameHarness&)> setUp;   // brings the game to where the sender acts (may be empty)
  std::function<void(GameHarness&)> act;     // the sender's operation
  std::vector<AnalyticsEvent> expected;      // everything the services receive from `act`
};

// The first field of an expected event is the service that receives it, "custom" or "logging". The
// sender text is more than a label: its letters and digits also form the name of the generated
// test.
const EventRow kRows[] = {
    {"MainMenuManager.StartMenuDrive (play button)", {}, [](GameHarness& g) { g.Tap("PlayButton"); },
     {{"custom", "MainMenuPlay", {}}}},
    // Settings popup.
    {"SettingMenuManger popup activated (stored scheme re-applied)", {},
     [](GameHarness& g) { g.Tap("SettingsButton"); },
     {{"custom", "ChangeController", {{"ControllerType", "Buttons"}}}}},
    {"SettingMenuManger.ChangeController (tilt button)", [](GameHarness& g) { g.Tap("SettingsButton"); },
     [](GameHarness& g) { g.Tap("TiltControl"); }, {{"custom", "ChangeController", {{"ControllerType", "Tilt"}}}}},
    {"SettingMenuManger.ChangeController (steering button)", [](GameHarness& g) { g.Tap("SettingsButton"); },
     [](GameHarness& g) { g.Tap("SteeringControl"); },
     {{"custom", "ChangeController", {{"ControllerType", "Steering"}}}}},
    {"SettingMenuManger.ChangeController (index 3 sends nothing)", [](GameHarness& g) { g.Tap("SettingsButton"); },
     [](GameHarness& g) { g.engine().FindObjectOfType<SettingMenuManger>()->ChangeController(3); }, {}},
    // Main-menu outward actions.
    {"MainMenuManager.RateUs", {}, [](GameHarness& g) { g.Tap("RateUsButton"); }, {{"custom", "Rate Us", {}}}},
    {"MainMenuManager.MoreGames", {}, [](GameHarness& g) { g.Tap("MoreGamesButton"); }, {{"custom", "More Games", {}}}},
    {"MainMenuManager.FB", {}, [](GameHarness& g) { g.Tap("FacebookButton"); }, {{"custom", "FB", {}}}},
    {"MainMenuManager.youtubeSub", {}, [](GameHarness& g) { g.Tap("YoutubeButton"); }, {{"custom", "Youtube", {}}}},
    {"MainMenuManager.ShowLeaderBoard", {}, [](GameHarness& g) { g.Tap("LeaderboardButton"); },
     {{"custom", "Leaderboard", {}}}},
    {"MainMenuManager.AdGold", {}, [](GameHarness& g) { g.Tap("FreeGoldButton"); },
     {{"custom", "FreeGold", {{"position", "MainMenu"}}}}},
    {"MainMenuManager.PrivacyPolicyGame", {}, [](GameHarness& g) { g.Tap("PrivacyPolicyButton"); },
     {{"custom", "Privacy Policy", {}}}},
    {"MainMenuManager.shareText (no event)", {}, [](GameHarness& g) { g.Tap("ShareButton"); }, {}},
    {"MainMenuManager.PromoteGame (promotion icon)", {}, [](GameHarness& g) { g.Tap("PromoIcon"); },
     {{"custom", "PromoClicked", {}}}},
    // The button takes its listener when it starts, in the first frame after the load.
    {"PromoButton.OnButtonClick", [](GameHarness& g) { g.host().Frames(1); },
     [](GameHarness& g) { g.Tap("PromoGameButton"); },
     {{"logging", "PromoClick", {}}}},
    // Garage (the main variant; the off-road garage's rows are in its own tests).
    {"VehicleMenuManager.upgrade (upgrade popup confirmed)",
     [](GameHarness& g) {
       // The upgrade popup is opened here, so the act holds nothing but the confirmation. No other
       // car is selected first, hence CarId 1.
       OpenGarage(g);
       g.Tap("UpgradeButton");
     },
     [](GameHarness& g) { g.Tap("Canvas/CarUpgradePopup/ConfirmButton"); }, {{"custom", "Upgrade", {{"CarId", "1"}}}}},
    {"VehicleMenuManager.Unlock (unlock popup confirmed)",
     [](GameHarness& g) {
       // Gold is set to exactly the price, the smallest balance that covers it. Index 1 is the
       // second car, reached by one tap on the next button, and the event reports it as CarId 2.
       g.profile().PlayerGold = g.profile().CarsList[1].UnlockPrice;
       OpenGarage(g);
       g.Tap("NextButton");
       g.Tap("BuyButton");
     },
     [](GameHarness& g) { g.Tap("Canvas/CarUnlockPopup/ConfirmButton"); }, {{"custom", "Unlock", {{"CarId", "2"}}}}},
    {"VehicleMenuManager.ShowRewardedAdd (watch-video button)", OpenGarage,
     [](GameHarness& g) { g.Tap("WatchVideoButton"); }, {{"custom", "ShowRewardedAdd", {{"Positon", "Garage"}}}}},
    {"VehicleMenuManager.loadNextCar and the gates (no event)", OpenGarage,
     [](GameHarness& g) {
       // Three operations share one act, so a single event from any of them fails the row. Unlike
       // the unlock row, gold is left at its starting balance.
       g.Tap("NextButton");
       g.Tap("BuyButton");
       g.menu().openGameModesMenu();
     },
     {}},
    // Mode selection, environment choice and level grid.
    {"ModeSelectionMenu.SelectMode (free drive, 1)", OpenModes, [](GameHarness& g) { g.Tap("FreeDriveButton"); },
     {{"custom", "SelectMode", {{"GameMode", "1"}}}}},
    {"ModeSelectionMenu.SelectMode (levels, 2)", OpenModes, [](GameHarness& g) { g.Tap("LevelsButton"); },
     {{"custom", "SelectMode", {{"GameMode", "2"}}}}},
    {"ModeSelectionMenu.SelectMode (challenge, 3)", OpenModes, [](GameHarness& g) { g.Tap("ChallengeButton"); },
     {{"custom", "SelectMode", {{"GameMode", "3"}}}}},
    {"EnviornmentSelectionMenu.SelectEnviornMent (unlocked)", OpenEnvironments,
     [](GameHarness& g) { g.Tap("Environment1"); }, {{"custom", "SelectEnviroment", {{"Enviroment", "1"}}}}},
    {"EnviornmentSelectionMenu.SelectEnviornMent (locked, gold short: no event)", OpenEnvironments,
     [](GameHarness& g) { g.Tap("Environment2"); }, {}},
    {"EnviornmentSelectionMenu.SelectEnviornMent (locked, gold enough: no event)",
     [](GameHarness& g) {
       // With gold equal to the price the tap still reports nothing; the events come only with the
       // confirmation, which the next row covers.
       g.profile().PlayerGold = g.profile().envioronmentList[1].UnlockPrice;
       OpenEnvironments(g);
     },
     [](GameHarness& g) { g.Tap("Environment2"); }, {}},
    {"EnviornmentSelectionMenu.UnlockEnviornment (unlock popup confirmed)",
     [](GameHarness& g) {
       // The balance must be in place before the locked environment is tapped, since the tap with
       // enough gold is what leads to the popup confirmed in the act. Confirming sends two events,
       // the selection first and the unlock second.
       g.profile().PlayerGold = g.profile().envioronmentList[1].UnlockPrice;
       OpenEnvironments(g);
       g.Tap("Environment2");
     },
     [](GameHarness& g) { g.Tap("Canvas/EnvUnlockPopup/ConfirmButton"); },
     {{"custom", "SelectEnviroment", {{"Enviroment", "2"}}}, {"custom", "UnlockEnviroment", {{"Enviroment", "2"}}}}},
    {"LevelSelectionMenuManager.SelectEnviornMent (level button)", OpenEnvironments,
     [](GameHarness& g) { g.Tap("Level1"); }, {{"custom", "level_start", {{"level_index", "1"}}}}},
    {"LevelSelectionMenuManager.UnlockLevelButtonClik (no event)",
     [](GameHarness& g) {
       OpenEnvironments(g);
       // The popup is opened through the menu object, so the row does not depend on any level
       // being locked.
       g.menu().showSubMenu(SubMenuNames::LEVEL_UNLOCK_POPUP);
     },
     [](GameHarness& g) { g.Tap("WatchButton"); }, {}},
};

// GoogleTest finds this overload by the argument's type and prints the sender in failure messages;
// a struct without a printer would appear as raw bytes.
void PrintTo(const EventRow& row, std::ostream* os) { *os << row.sender; }

// Holds no state: each row runs as its own test and builds its own harness, so rows cannot
// influence one another through a shared game.
class AnalyticsEventsTest : public testing::TestWithParam<EventRow> {};

TEST_P(AnalyticsEventsTest, SenderReportsItsEvents) {
  const EventRow& row = GetParam();
  GameHarness game;
  // Many rows leave the set-up empty, and calling an empty std::function throws.
  if (row.setUp) row.setUp(game);
  // Must stand between set-up and act. It puts a new recorder in front of the services, so for the
  // unlock popup row the taps that open the screens and the popup leave no trace in the result.
  game.Record();
  row.act(game);
  // The limit of 100 is far above the longest expected list, which has two events, so surplus
  // events show up in the comparison instead of being cut off.
  EXPECT_EQ(game.analytics().Last(100), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, AnalyticsEventsTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EventRow>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique. Punctuation and spaces are dropped and the row
                           // index is added: "MainMenuManager.RateUs" in the sixth row becomes
                           // "MainMenuManagerRateUs_5".
                           std::string name;
                           for (const char* p = info.param.sender; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name + "_" + std::to_string(info.index);
                         });

// The adapter only forwards: with no instance a sender completes its operation unchanged.
TEST(AnalyticsAbsentTest, SendersWithoutTheAdapterStillDoTheirWork) {
  GameHarness game;
  game.engine().Destroy(AnalyticsScript::instance->gameObject());
  game.host().Frames(1);
  // Confirms that the static handle reads as empty after the destruction; otherwise the taps below
  // would still run with an adapter and prove nothing.
  ASSERT_FALSE(AnalyticsScript::instance);
  game.Tap("PlayButton");
  EXPECT_EQ(game.menu().currentMenuName, MenuNames::MODE_SELCT_MENU);
  game.Tap("LevelsButton");
  EXPECT_EQ(game.menu().currentMenuName, MenuNames::ENVIORNMENT_SELECTION);
  game.Tap("Level1");
  EXPECT_EQ(game.menu().currentMenuName, MenuNames::VEHICLE_MENU);
  // Checks that the level button did its whole job, storing the chosen level as well as changing
  // the screen.
  EXPECT_EQ(MConstants::CurrentLevelNumber, 1);
}

}  // namespace
}  // namespace vg::test
