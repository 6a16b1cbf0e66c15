// The mode-selection screen in the running game: what each mode identifier sets, opens and
// reports, the lock overlay's level rule, and the menu interstitial on entry with its
// first-run rule, notice and delay.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "menus/ModeSelectionMenu.h"
#include "profile/ProfileCodec.h"
#include "services/AdServicesSetup.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

using Mode = MConstants::GAME_MODES;

HostOptions FastAds() {
  HostOptions o;
  // With a load time of 0.2 seconds, the 0.5 second waits in the tests are long enough for the
  // placements to load.
  o.ads = {"load_seconds=0.2", "show_seconds=0.5"};
  return o;
}

GameObject& Screen(GameHarness& game, MenuNames menu) {
  return *game.menu().menusList[static_cast<std::size_t>(menu)];
}

// This decodes the file on disk, not the profile in memory, so it shows only what was really
// saved. The result is empty when decoding yields no profile.
std::optional<PlayerDataSerializeable> SavedProfile(const GameHarness& game) {
  return ProfileCodec::decode(ReadBytes(game.dir() / "GameState.Gd")).profile;
}

// Each call returns a fresh snapshot, so it must be called again after every step that may change
// the ads.
nlohmann::json Ads() {
  nlohmann::json s;
  WriteAdsState(s);
  return s["ads"];
}

bool PopupOpen(GameHarness& game, SubMenuNames popup) {
  // The flag, the popup's name and the active object must all agree; any one alone could be left
  // over from an earlier popup.
  return game.menu().isSubMenuVisible && game.menu().currentSubMenu == popup &&
         game.menu().subMenusList[static_cast<std::size_t>(popup)]->activeInHierarchy();
}

TEST(ModeSelectionTest, EachIdentifierSetsItsModeOpensItsScreenAndIsReported) {
  struct Case {
    int id;
    const char* button;  // the scene's button for the identifier, or null: called directly
    Mode before, after;
    MenuNames screen;
  };
  const Case cases[] = {
      {1, "FreeDriveButton", Mode::LEVEL, Mode::FREE, MenuNames::VEHICLE_MENU},
      {2, "LevelsButton", Mode::FREE, Mode::LEVEL, MenuNames::ENVIORNMENT_SELECTION},
      // The overlay still covers this button on a fresh profile; it does not block the choice.
      {3, "ChallengeButton", Mode::FREE, Mode::LEVEL, MenuNames::ENVIORNMENT_SELECTION},
      {0, nullptr, Mode::FREE, Mode::FREE, MenuNames::MODE_SELCT_MENU},
      {4, nullptr, Mode::LEVEL, Mode::LEVEL, MenuNames::MODE_SELCT_MENU},
      {-1, nullptr, Mode::FREE, Mode::FREE, MenuNames::MODE_SELCT_MENU},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("identifier " + std::to_string(c.id));
    // A new harness for each row gives it a fresh profile, main menu and event list, so no row
    // depends on the one before.
    GameHarness game;
    game.Tap("PlayButton");
    ASSERT_EQ(game.menu().currentMenuName, MenuNames::MODE_SELCT_MENU);
    // The mode is set after the screen has opened, right before the choice. In the first three
    // rows it differs from the expected mode, so the choice has to change it; in the others it
    // must be left alone.
    MConstants::CurrentGameMode = c.before;
    // This comes after the PlayButton tap, so the single event expected below is the choice's own.
    game.Record();
    if (c.button) {
      game.Tap(c.button);
    } else {
      Screen(game, MenuNames::MODE_SELCT_MENU).GetComponent<ModeSelectionMenu>()->SelectMode(c.id);
    }
    EXPECT_EQ(MConstants::CurrentGameMode, c.after);
    EXPECT_EQ(game.menu().currentMenuName, c.screen);
    // The event is expected for unknown identifiers too: 0, 4 and -1 change neither mode nor
    // screen but are still reported with their number.
    ASSERT_EQ(game.analytics().events().size(), 1u);
    EXPECT_EQ(game.analytics().events()[0].name, "SelectMode");
    EXPECT_EQ(game.analytics().events()[0].parameters, (AnalyticsParameters{{"GameMode", std::to_string(c.id)}}));
    // The mode is not part of the profile.
    EXPECT_EQ(game.profile().CurrentMode, 1);
  }
}

TEST(ModeSelectionTest, OverlayGoesOnceLevelFiveIsUnlockedAndStaysGone) {
  struct Case {
    int lastUnlocked;
    bool overlayShown;
  };
  // Values 4 and 5 sit on either side of the rule's limit: at 4 the overlay is still shown, at 5
  // it is gone.
  for (const Case c : {Case{1, true}, Case{4, true}, Case{5, false}, Case{15, false}}) {
    SCOPED_TRACE("LastUnlockedLevel " + std::to_string(c.lastUnlocked));
    GameHarness game;
    game.profile().LastUnlockedLevel = c.lastUnlocked;
    game.Tap("PlayButton");  // the screen's first activation: created, then shown
    const auto texts = game.State()["texts"];
    EXPECT_EQ(texts.contains("Canvas/ModeSelection/ChallengeButton/LockOverlay/Message"), c.overlayShown);
    if (!c.overlayShown) {
      // Dropping back to level 1 and entering again shows that the rule only removes the overlay
      // and never puts it back.
      game.profile().LastUnlockedLevel = 1;
      game.Tap("ModeBackButton");
      game.Tap("PlayButton");
      EXPECT_FALSE(game.State()["texts"].contains("Canvas/ModeSelection/ChallengeButton/LockOverlay/Message"));
    }
  }
}

TEST(ModeSelectionTest, OverlayRuleAlsoRunsWhenTheScreenIsShownAgain) {
  GameHarness game;
  game.Tap("PlayButton");
  game.Tap("ModeBackButton");
  game.profile().LastUnlockedLevel = 5;  // e.g. after a run
  game.Tap("PlayButton");
  EXPECT_FALSE(game.State()["texts"].contains("Canvas/ModeSelection/ChallengeButton/LockOverlay/Message"));
}

TEST(ModeSelectionTest, LockInformationPanelOpensAndCloses) {
  GameHarness game;
  game.Tap("PlayButton");
  game.Tap("InfoButton");
  // The state lists the message only while the panel is shown, so its presence serves as the
  // visibility check.
  EXPECT_TRUE(game.State()["texts"].contains("Canvas/ModeSelection/ChallengeInfo/Message"));
  game.Tap("Canvas/ModeSelection/ChallengeInfo/CloseButton");
  EXPECT_FALSE(game.State()["texts"].contains("Canvas/ModeSelection/ChallengeInfo/Message"));
}

TEST(ModeSelectionTest, FirstEntryOnlyMarksTheProfileLaterEntriesAnnounceThenShowTheInterstitial) {
  GameHarness game(FastAds());
  game.host().Wait(0.5);  // banner, interstitial and video placements loaded
  ASSERT_TRUE(Ads()["videoReady"].get<bool>());
  // The start may already have saved, so later checks compare against this count rather than an
  // absolute number.
  const auto savesBefore = PlayerDataController::Instance->saveCount;

  game.Tap("PlayButton");
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  EXPECT_TRUE(game.profile().isNotFirstTime);
  EXPECT_EQ(PlayerDataController::Instance->saveCount, savesBefore + 1);
  // The optional is asserted first because the next line dereferences it.
  ASSERT_TRUE(SavedProfile(game));
  EXPECT_TRUE(SavedProfile(game)->isNotFirstTime);
  // One second is twice the delay seen on the second entry, so an interstitial that was merely
  // late would have appeared by now.
  game.host().Wait(1.0);
  EXPECT_TRUE(Ads()["overlay"].is_null()) << "no interstitial on the first entry";

  // Second entry, with the banner hidden meanwhile: the notice at once, the banner again.
  game.Tap("ModeBackButton");
  AdsManager::instance->RemoveBanner();
  ASSERT_FALSE(Ads()["bannerShown"].get<bool>());
  game.Tap("PlayButton");
  EXPECT_TRUE(PopupOpen(game, SubMenuNames::VIEW_AD));
  EXPECT_TRUE(Ads()["bannerShown"].get<bool>());
  // Together the two waits bracket the delay: after 0.4 seconds the notice still stands and no ad
  // is open, and after 0.5 the notice is closed and the ad has replaced it.
  game.host().Wait(0.4);
  EXPECT_TRUE(PopupOpen(game, SubMenuNames::VIEW_AD));
  EXPECT_TRUE(Ads()["overlay"].is_null());
  game.host().Wait(0.1);
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  ASSERT_FALSE(Ads()["overlay"].is_null());
  EXPECT_EQ(Ads()["overlay"]["kind"], "video");  // the video service first
  // The count is still one above the start, so only the first entry saves the profile.
  EXPECT_EQ(PlayerDataController::Instance->saveCount, savesBefore + 1);
}

TEST(ModeSelectionTest, NoInterstitialReadyMeansNoNoticeButTheBannerIsStillAskedFor) {
  HostOptions o = FastAds();
  // Both sources have to fail, because either one could otherwise supply the ad and bring up the
  // notice.
  o.ads.push_back("video=nofill");
  o.ads.push_back("interstitial=nofill");
  GameHarness game(o);
  // Without this the first-entry rule alone would keep the notice away, and the missing ads would
  // prove nothing.
  game.profile().isNotFirstTime = true;
  game.host().Wait(0.5);
  AdsManager::instance->RemoveBanner();
  game.Tap("PlayButton");
  EXPECT_FALSE(game.menu().isSubMenuVisible);
  EXPECT_TRUE(Ads()["bannerShown"].get<bool>());
  game.host().Wait(1.0);
  EXPECT_TRUE(Ads()["overlay"].is_null());
  EXPECT_EQ(game.menu().currentMenuName, MenuNames::MODE_SELCT_MENU);
}

}  // namespace
}  // namespace vg::test
