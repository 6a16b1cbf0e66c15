// The level grid in the running game: each button's state from the profile and the video
// readiness, a level start, the unlock popup and the numbers after a watched video, and
// saved level numbers outside the grid.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "menus/LevelSelectionMenuManager.h"
#include "menus/LevelUIController.h"
#include "platform/ui/Button.h"
#include "menus/ProfileEntries.h"
#include "profile/ProfileCodec.h"
#include "services/AdServicesSetup.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

using State = LevelUIController::State;
// Runs the game with a chosen outcome for rewarded videos, puts level numbers into the profile and
// checks how the level grid shows and changes them. GridWorld holds one running game: Ads fixes
// the video outcome before the start, Open sets the numbers and goes to the grid, and Shown sums
// up a button as one string. The tests then click levels or unlock one, and compare the profile,
// MConstants::CurrentLevelNumber, the open menu, the events and the save file. Level numbers count
// from 1.
constexpr int kLevels = 15;

HostOptions Ads(bool rewardedFills) {
  HostOptions o;
  // A video takes 0.2 s to load and 0.5 s to play. The waits in the tests are chosen around these
  // two times and have to change with them.
  o.ads = {"load_seconds=0.2", "show_seconds=0.5", std::string("rewarded=") + (rewardedFills ? "fill" : "nofill")};
  return o;
}

struct GridWorld {
  explicit GridWorld(bool rewardedFills = true) : game(Ads(rewardedFills)) {}

  // Profile numbers set before the grid is first shown, with the rewarded placement settled.
  void Open(int lastUnlocked, int currentSelect) {
    game.profile().LastUnlockedLevel = lastUnlocked;
    game.profile().currentSelectLevel = currentSelect;
    // Longer than the 0.2 s load, so the video is either ready or refused by the time the grid is
    // shown.
    game.host().Wait(0.5);
    game.Tap("PlayButton");
    game.Tap("LevelsButton");
    game.Record();
  }
  LevelSelectionMenuManager& grid() { return *LevelSelectionMenuManager::Instance; }
  // Converts a level number to an index into levelsList; id must be from 1 to the size of the
  // list, as nothing checks it here.
  LevelUIController& level(int id) { return *grid().levelsList[static_cast<std::size_t>(id - 1)]; }
  // The visible state of button `id`: its badges and whether it takes taps.
  std::string Shown(int id) {
    // Badges are joined with "+", no badge reads as "plain", and a button that takes no taps gets
    // " (disabled)" at the end. A locked level therefore gives "Lock (disabled)".
    const auto texts = game.State()["texts"];
    const std::string base = "Canvas/EnvironmentSelection/LevelGrid/Level" + std::to_string(id);
    std::string s;
    for (const char* badge : {"Current", "Free", "Lock"})
      if (texts.contains(base + "/" + badge + "/Label")) s += std::string(s.empty() ? "" : "+") + badge;
    // Asked of the button itself, since a Lock badge alone does not prove that taps are refused.
    const bool tappable = level(id).levelButton->IsInteractable();
    return (s.empty() ? "plain" : s) + (tappable ? "" : " (disabled)");
  }
  PlayerDataSerializeable Saved() {
    auto decoded = ProfileCodec::decode(ReadBytes(game.dir() / "GameState.Gd"));
    EXPECT_TRUE(decoded.profile) << decoded.error;
    return decoded.profile.value_or(PlayerDataSerializeable{});
  }
  bool PopupOpen(SubMenuNames popup) {
    // Both parts are needed, as the popup's name alone does not say that it is open.
    return game.menu().isSubMenuVisible && game.menu().currentSubMenu == popup;
  }
  std::size_t Warnings() {
    std::size_t n = 0;
    for (const LogEntry& e : game.engine().log().entries()) n += e.level == LogLevel::Warning;
    return n;
  }

  GameHarness game;
};

TEST(LevelGridTest, ButtonStatesFollowTheProfileAndTheVideoReadiness) {
  struct Case {
    const char* name;
    int last, current;
    bool videoReady;
    std::map<int, std::string> shown;  // buttons not listed: locked
  };
  // Free marks the level after the last unlocked one, and only while a video is ready: with 3
  // unlocked it is on button 4, and without a video button 4 is locked like the rest. A choice of
  // 9 with 2 unlocked gets no Current badge, because level 9 is locked.
  const Case cases[] = {
      {"fresh profile", 1, 1, true, {{1, "Current"}, {2, "Free"}}},
      {"three unlocked, second chosen, video ready", 3, 2, true,
       {{1, "plain"}, {2, "Current"}, {3, "plain"}, {4, "Free"}}},
      {"three unlocked, second chosen, no video", 3, 2, false, {{1, "plain"}, {2, "Current"}, {3, "plain"}}},
      {"choice beyond the unlocked levels marks nothing", 2, 9, true, {{1, "plain"}, {2, "plain"}, {3, "Free"}}},
      {"everything unlocked", kLevels, kLevels, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridWorld w(c.videoReady);
    w.Open(c.last, c.current);
    ASSERT_EQ(w.grid().levelsList.size(), static_cast<std::size_t>(kLevels));
    for (int id = 1; id <= kLevels; ++id) {
      std::string expected = id <= c.last ? "plain" : "Lock (disabled)";
      // The listed state replaces the default. The row with everything unlocked lists nothing, so
      // the next line expects Current on the last button; no button is Free there, as no level is
      // left to unlock.
      if (auto it = c.shown.find(id); it != c.shown.end()) expected = it->second;
      if (c.last == kLevels && id == kLevels) expected = "Current";
      EXPECT_EQ(w.Shown(id), expected) << "button " << id;
      EXPECT_EQ(w.level(id).levelNoText->text, std::to_string(id));
    }
  }
}

TEST(LevelGridTest, ShowingTheGridTakesTheSavedChoiceAsTheLevelToPlayAndAsksForTheBanner) {
  GridWorld w;
  // Has to be read before Open, since showing the grid overwrites it with the saved choice.
  EXPECT_EQ(MConstants::CurrentLevelNumber, 6) << "process start";
  w.Open(4, 3);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);

  // Takes away the banner left from the first showing, so that bannerShown below can come only
  // from the second.
  AdsManager::instance->RemoveBanner();
  w.game.menu().showMenu(MenuNames::MAIN_MENU);
  w.game.profile().currentSelectLevel = 4;
  w.game.menu().showMenu(MenuNames::ENVIORNMENT_SELECTION);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 4);
  nlohmann::json ads;
  WriteAdsState(ads);
  EXPECT_TRUE(ads["ads"]["bannerShown"].get<bool>());
}

TEST(LevelGridTest, PlayableLevelStartsThenOpensTheGarageOnALaterFrame) {
  GridWorld w;
  w.Open(3, 2);
  // Any value but 1 would do: it makes the change to environment 1 on the level click visible.
  w.game.profile().CurrentEnvironment = 2;
  const auto saves = PlayerDataController::Instance->saveCount;
  ASSERT_TRUE(w.level(3).levelButton->Click());
  EXPECT_EQ(w.game.profile().currentSelectLevel, 3);
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_EQ(w.game.profile().CurrentEnvironment, 1);
  EXPECT_EQ(w.game.menu().currentMenuName, MenuNames::ENVIORNMENT_SELECTION) << "not inside the click";
  ASSERT_EQ(w.game.analytics().events().size(), 1u);
  EXPECT_EQ(w.game.analytics().events()[0].name, "level_start");
  EXPECT_EQ(w.game.analytics().events()[0].parameters, (AnalyticsParameters{{"level_index", "3"}}));
  w.game.host().Frames(1);
  EXPECT_EQ(w.game.menu().currentMenuName, MenuNames::VEHICLE_MENU);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, saves) << "the choice reaches the file with the next save";
  // The file still has the 2 given to Open, not the 3 just clicked.
  EXPECT_EQ(w.Saved().currentSelectLevel, 2);
}

TEST(LevelGridTest, VideoUnlockRaisesBothNumbersSavesAndRefreshesEveryButton) {
  GridWorld w;
  w.Open(3, 2);
  // Three levels are unlocked, so level 4 is the one offered for a video, and its tap opens the
  // popup instead of starting it.
  w.game.Tap("Level4");
  EXPECT_TRUE(w.PopupOpen(SubMenuNames::LEVEL_UNLOCK_POPUP));
  EXPECT_EQ(w.game.profile().LastUnlockedLevel, 3) << "the tap alone unlocks nothing";
  const auto saves = PlayerDataController::Instance->saveCount;

  w.game.Tap("WatchButton");
  EXPECT_TRUE(AdsManager::isUnLockLevel);
  EXPECT_FALSE(w.game.menu().isSubMenuVisible) << "the request closed the popup";
  EXPECT_EQ(w.game.profile().LastUnlockedLevel, 3) << "not before the video ends";
  // Past the 0.5 s video but only about 0.1 s into the next 0.2 s load. No video is ready at this
  // point, which is why button 5 is expected to be locked below; a longer wait would blur that.
  w.game.host().Wait(0.6);

  EXPECT_EQ(w.game.profile().LastUnlockedLevel, 4);
  EXPECT_EQ(w.game.profile().currentSelectLevel, 3) << "raised by one, not set to the new level";
  EXPECT_EQ(MConstants::CurrentLevelNumber, 3);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, saves + 1);
  EXPECT_EQ(w.Saved().LastUnlockedLevel, 4);
  EXPECT_EQ(w.Saved().currentSelectLevel, 3);
  EXPECT_TRUE(AdsManager::isUnLockLevel) << "kept until a garage video clears it";
  EXPECT_TRUE(w.game.analytics().events().empty());
  EXPECT_EQ(w.game.menu().currentMenuName, MenuNames::ENVIORNMENT_SELECTION) << "the level is not started";
  // Refreshed at the end of the video, while the rewarded placement loads again.
  EXPECT_EQ(w.Shown(2), "plain");
  EXPECT_EQ(w.Shown(3), "Current");
  EXPECT_EQ(w.Shown(4), "plain");
  EXPECT_EQ(w.Shown(5), "Lock (disabled)");
  // Shown again once the placement is ready, button 5 is the next video candidate.
  w.game.host().Wait(0.5);
  w.game.menu().showMenu(MenuNames::MAIN_MENU);
  w.game.menu().showMenu(MenuNames::ENVIORNMENT_SELECTION);
  EXPECT_EQ(w.Shown(5), "Free");
  EXPECT_EQ(w.Shown(6), "Lock (disabled)");
}

TEST(LevelGridTest, WatchWithoutAVideoOpensTheNoVideoPopupAndUnlocksNothing) {
  GridWorld w(/*rewardedFills=*/false);
  w.Open(1, 1);
  ASSERT_EQ(w.Shown(2), "Lock (disabled)");
  // The handler is called directly because the disabled button would not pass on a tap.
  w.grid().onLevelClick(w.level(2));  // the click does not test readiness
  ASSERT_TRUE(w.PopupOpen(SubMenuNames::LEVEL_UNLOCK_POPUP));
  const auto saves = PlayerDataController::Instance->saveCount;
  w.game.Tap("WatchButton");
  EXPECT_TRUE(w.PopupOpen(SubMenuNames::NO_VIDEO_POPUP));
  // Longer than a load and a play together, 0.7 s, so an unlock that came late would still be
  // caught.
  w.game.host().Wait(1.0);
  EXPECT_EQ(w.game.profile().LastUnlockedLevel, 1);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, saves);
}

TEST(LevelGridTest, LockedLevelsBeyondTheNextOneIgnoreClicks) {
  GridWorld w;
  w.Open(1, 1);
  // With 1 unlocked, only level 2 can be had for a video and level 3 is one too far. Calling the
  // handler directly tests its own check and not just the disabled button.
  w.grid().onLevelClick(w.level(3));
  EXPECT_FALSE(w.game.menu().isSubMenuVisible);
  EXPECT_TRUE(w.game.analytics().events().empty());
  EXPECT_EQ(w.game.profile().currentSelectLevel, 1);
}

TEST(LevelGridTest, SavedLevelNumbersOutsideTheGridAreHeldToItWithAWarning) {
  struct Case {
    int last, current;
    int levelToPlay;
  };
  // 0 and -4 are held to 1, and 40 and INT_MAX to 15. One warning is expected per opening, even in
  // the last case, where both numbers are outside the grid.
  for (const Case c : {Case{1, 0, 1}, Case{3, -4, 1}, Case{15, 40, kLevels}, Case{INT_MAX, INT_MAX, kLevels}}) {
    SCOPED_TRACE("LastUnlockedLevel " + std::to_string(c.last) + ", currentSelectLevel " + std::to_string(c.current));
    GridWorld w;
    // Only the increase is checked, so warnings logged during the start do not matter.
    const std::size_t before = w.Warnings();
    w.Open(c.last, c.current);
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.levelToPlay);
    EXPECT_EQ(w.Warnings(), before + 1);
    EXPECT_EQ(w.game.profile().currentSelectLevel, c.current) << "the profile is left as it was";
    // A video unlock at the limit holds the numbers instead of overflowing.
    w.grid().UnlockLevel();
    // The unlock may change currentSelectLevel, so the expected level is worked out from the
    // profile as it is now.
    EXPECT_EQ(MConstants::CurrentLevelNumber, NearestNumber(w.game.profile().currentSelectLevel, kLevels));
    // Adding one to INT_MAX is undefined behaviour for a signed int, so the number has to stay
    // where it is.
    if (c.last == INT_MAX) {
      EXPECT_EQ(w.game.profile().LastUnlockedLevel, INT_MAX);
    }
  }
}

}  // namespace
}  // namespace vg::test
