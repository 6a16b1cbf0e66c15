// The results screen's end-of-run pass: rewards drawn from the engine's generator within
// their bands, progress and the rating prompt, loss reasons, the skip offer and the skip,
// events, the single save, the interstitial overlay, the buttons and the time formats.
#include <gtest/gtest.h>

#include <string>

#include "level/EndOfRunWorld.h"
#include "platform/engine/Random.h"
#include "profile/MenuRequests.h"
#include "services/AdsManager.h"

namespace vg::test {
namespace {

using Mode = MConstants::GAME_MODES;

// The rewards are checked by prediction: a second generator with the same seed repeats the draws
// in the expected order and must give the same numbers. A change in the order, the bands or the
// number of draws before the gold breaks the match.
TEST(ResultsScreen, RewardsAreDrawnCashThenXpThenGoldWithinTheLevelsBand) {
  struct Case {
    int level;
    // The band is half-open: lower can be drawn, upper cannot, so 550 and 700 allow gold from 550
    // to 699.
    int lower, upper;
  };
  // The levels are the first and last of each band of three, so a boundary moved by one level
  // shows up. The bands do not rise throughout: 13 to 15 pay less than 10 to 12.
  const Case cases[] = {{1, 550, 700},    {3, 550, 700},     {4, 1700, 2000},  {6, 1700, 2000}, {7, 3000, 3500},
                        {9, 3000, 3500},  {10, 8000, 10000}, {12, 8000, 10000}, {13, 7500, 9000}, {15, 7500, 9000}};
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 7u, 99u}) {
      EndOfRunWorld w;
      w.game.profile().LastUnlockedLevel = 15;
      // Seeding comes after the world is built and just before the run ends, so that a draw made
      // during setup cannot shift the sequence.
      w.game.engine().random().InitState(seed);
      // The balances are read before the run because the checks below are on the amount added,
      // whatever the profile starts with.
      const int gold = w.game.profile().PlayerGold, cash = w.game.profile().PlayerCash, xp = w.game.profile().xpoints;
      w.EndRun(true, c.level);
      // Each draw advances the generator, so these three calls must stay in this order: cash, xp,
      // then gold. Swapping two of them would give other numbers even with the same bands.
      Random expected(seed);
      const int cashDraw = expected.Range(500, 1000), xpDraw = expected.Range(200, 300);
      const int goldDraw = expected.Range(c.lower, c.upper);
      SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(seed));
      EXPECT_EQ(w.results->lastGoldReward, goldDraw);
      EXPECT_GE(goldDraw, c.lower);
      EXPECT_LT(goldDraw, c.upper);
      EXPECT_EQ(w.game.profile().PlayerGold, gold + goldDraw);
      EXPECT_EQ(w.game.profile().PlayerCash, cash + cashDraw);
      EXPECT_EQ(w.game.profile().xpoints, xp + xpDraw);
      EXPECT_EQ(w.results->goldReward->text, std::to_string(goldDraw));
      EXPECT_EQ(w.results->cashReward->text, std::to_string(cashDraw)) << "the cash shown is the cash paid";
      // All three rewards and the progress go to disk in one save, not one save per counter.
      EXPECT_EQ(w.SavesSinceEnd(), 1);
    }
  }
}

// A win moves the selection on from its own value, and the unlock only if the level won was the
// last unlocked one. The prompt needs an unlock that lands on a multiple of 3 and a profile that
// has not rated yet.
TEST(ResultsScreen, ProgressAndRatingPrompt) {
  struct Case {
    bool win;
    int level, lastUnlocked, currentSelect;
    bool rated;
    int wantLastUnlocked, wantCurrentSelect;
    bool wantPrompt;
  };
  // In the fourth row the selection goes from 2 to 3, not to the won level plus one, which would
  // be 2. It lands on a multiple of 3 as well, yet no prompt is wanted, because the unlock stays
  // at 4.
  const Case cases[] = {
      {true, 2, 2, 2, false, 3, 3, true},    // the last unlocked level: both advance, 3 asks for a rating
      {true, 2, 2, 2, true, 3, 3, false},    // already rated
      {true, 3, 3, 3, false, 4, 4, false},   // 4 is no multiple of 3
      {true, 1, 4, 2, false, 4, 3, false},   // an earlier level: only the selection moves, no prompt
      {false, 4, 4, 4, false, 4, 4, false},  // a loss changes nothing
  };
  for (const Case& c : cases) {
    EndOfRunWorld w;
    w.game.profile().LastUnlockedLevel = c.lastUnlocked;
    w.game.profile().currentSelectLevel = c.currentSelect;
    w.game.profile().isRateUSDone = c.rated;
    w.EndRun(c.win, c.level);
    SCOPED_TRACE("level " + std::to_string(c.level) + (c.win ? " won" : " lost"));
    EXPECT_EQ(w.game.profile().LastUnlockedLevel, c.wantLastUnlocked);
    EXPECT_EQ(w.game.profile().currentSelectLevel, c.wantCurrentSelect);
    EXPECT_EQ(w.Shown(w.results->RateUsUI), c.wantPrompt);
    // Only the saved progress advances; the number of the level just played must stay, win or
    // lose.
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.level);
  }
}

// The reasons have a fixed priority: a missed passenger comes before the time limit, and a crash
// is what remains when neither flag is set. The first row sets both flags to pin that order.
TEST(ResultsScreen, LossShowsItsReasonAndCreditsCashAndXpButNoGold) {
  struct Case {
    bool missed, timeOver;
    const char* reason;
  };
  const Case cases[] = {{true, true, "You Missed The Pacakage!"},
                        {true, false, "You Missed The Pacakage!"},
                        {false, true, "Time Over!"},
                        {false, false, "You Crashed!"}};
  for (const Case& c : cases) {
    EndOfRunWorld w;
    MConstants::isPassengerMissed = c.missed;
    MConstants::isTimeOver = c.timeOver;
    const int gold = w.game.profile().PlayerGold, cash = w.game.profile().PlayerCash;
    w.EndRun(false, 1);
    EXPECT_EQ(w.results->reasonToFail->text, c.reason);
    EXPECT_EQ(w.results->winOrLose, "Lost");
    EXPECT_TRUE(w.Shown(w.results->FailUI));
    EXPECT_TRUE(w.Shown(w.results->loseImage));
    EXPECT_FALSE(w.Shown(w.results->CompleteUI));
    EXPECT_FALSE(w.Shown(w.results->winImage));
    EXPECT_EQ(w.results->goldReward->text, "0");
    EXPECT_EQ(w.game.profile().PlayerGold, gold);
    // No seed is set here, so only the cash band of 500 to 999 can be checked, not the exact
    // amount.
    EXPECT_GE(w.game.profile().PlayerCash, cash + 500);
    EXPECT_LT(w.game.profile().PlayerCash, cash + 1000);
  }
}

// The first row meets all the conditions, and the others each break one: gold, level, outcome,
// then mode. The offer starts at 2000 gold although the skip itself takes 1500, so 1999 is refused
// even though it would cover the price.
TEST(ResultsScreen, SkipIsOfferedOnALostLastUnlockedLevelWithEnoughGoldInLevelModeOnly) {
  struct Case {
    Mode mode;
    bool win;
    int gold, level, lastUnlocked;
    bool offered;
  };
  const Case cases[] = {
      {Mode::LEVEL, false, 2000, 5, 5, true},   {Mode::LEVEL, false, 1999, 5, 5, false},
      {Mode::LEVEL, false, 5000, 4, 5, false},  {Mode::LEVEL, true, 5000, 5, 5, false},
      {Mode::FREE, false, 5000, 5, 5, false},  // a free-drive loss has no level to sell
  };
  for (const Case& c : cases) {
    EndOfRunWorld w;
    w.game.profile().PlayerGold = c.gold;
    w.game.profile().LastUnlockedLevel = c.lastUnlocked;
    w.EndRun(c.win, c.level, c.mode);
    EXPECT_EQ(w.Shown(w.results->skipButton), c.offered) << "gold " << c.gold << " level " << c.level;
  }
}

// The whole event list is compared, so a missing, extra or reordered event fails, and so does one
// logged while the world is built. A free-drive loss gives two events where the other outcomes
// give three.
TEST(ResultsScreen, EventsOfEachOutcomeInOrder) {
  struct Case {
    Mode mode;
    bool win;
    std::vector<AnalyticsEvent> events;
  };
  const AnalyticsParameters index{{"level_index", "4"}};
  const AnalyticsParameters won{{"level_index", "4"}, {"WinOrLoose", "Won"}};
  const AnalyticsParameters lost{{"level_index", "4"}, {"WinOrLoose", "Lost"}};
  // In level mode the logging event carries the level in its name, so level 4 gives
  // level_complete4 or level_fail4, while the custom events carry it as a parameter.
  const Case cases[] = {
      {Mode::LEVEL, true,
       {{kCustomService, "level_complete", won}, {kCustomService, "level_complete", index},
        {kLoggingService, "level_complete4", {}}}},
      {Mode::LEVEL, false,
       {{kCustomService, "level_fail", lost}, {kCustomService, "level_fail", index},
        {kLoggingService, "level_fail4", {}}}},
      {Mode::FREE, true,
       {{kCustomService, "level_complete", won}, {kCustomService, "", index}, {kLoggingService, "4", {}}}},
      {Mode::FREE, false, {{kCustomService, "", index}, {kLoggingService, "4", {}}}},
  };
  for (const Case& c : cases) {
    EndOfRunWorld w;
    w.EndRun(c.win, 4, c.mode);
    const auto& got = w.game.analytics().events();
    EXPECT_EQ(std::vector<AnalyticsEvent>(got.begin(), got.end()), c.events);
  }
}

// A free-drive loss has its own gold band, unlike a level loss, which pays none. Twenty seeds are
// tried because a single draw could fall inside the band by chance.
TEST(ResultsScreen, FreeDriveLossPaysTwentyToFortyNineGold) {
  for (std::uint32_t seed = 1; seed <= 20; ++seed) {
    EndOfRunWorld w;
    w.game.engine().random().InitState(seed);
    w.EndRun(false, 1, Mode::FREE);
    EXPECT_GE(w.results->lastGoldReward, 20);
    EXPECT_LT(w.results->lastGoldReward, 50);
  }
}

TEST(ResultsScreen, RewardsHoldAtTheLargestBalanceInsteadOfOverflowing) {
  // A save can hold any balance; a win of level 1 pays at least 550 gold, 500 cash, 200 xp.
  constexpr std::int32_t kMax = 2147483647;
  struct Case {
    std::int32_t gold, cash, xp, lastUnlocked;
  };
  // In the first row even the smallest reward, 550, is more than the 100 left, so the balance must
  // stop at 2147483647 whatever is drawn.
  const Case cases[] = {
      {2147483547, 0, 0, 1},          // 100 short of the limit: the gold reward saturates
      {0, kMax - 1, kMax, 1},         // cash and xp at and next to the limit
      {kMax, kMax, kMax, kMax},       // every counter full, the level unlock too
  };
  for (const Case& c : cases) {
    EndOfRunWorld w;
    PlayerDataSerializeable& p = w.game.profile();
    p.PlayerGold = c.gold;
    p.PlayerCash = c.cash;
    p.xpoints = c.xp;
    p.LastUnlockedLevel = p.currentSelectLevel = c.lastUnlocked;
    // The unlock only moves when the level won is the last unlocked one, so the full-counter row
    // has to play level kMax to reach the limit on the unlock.
    w.EndRun(true, c.lastUnlocked == kMax ? kMax : 1);
    SCOPED_TRACE("gold " + std::to_string(c.gold) + " cash " + std::to_string(c.cash));
    // The limit is compared with the smallest reward before anything is added, so the test's own
    // sum does not overflow. Keep new rows away from gold between kMax - 698 and kMax - 550: there
    // the draw decides whether the balance saturates, and this expression would add past the
    // limit.
    EXPECT_EQ(p.PlayerGold, c.gold > kMax - 550 ? kMax : c.gold + w.results->lastGoldReward);
    EXPECT_EQ(p.PlayerCash, c.cash > kMax - 500 ? kMax : c.cash + w.results->lastCashReward);
    EXPECT_EQ(p.xpoints, c.xp > kMax - 200 ? kMax : c.xp + w.results->lastXpReward);
    EXPECT_EQ(p.LastUnlockedLevel, c.lastUnlocked == kMax ? kMax : 2);
    EXPECT_EQ(w.SavesSinceEnd(), 1);
  }
}

// The ad counter is static and outlives a single world, so the test compares it with its value
// before the run instead of with a fixed number.
TEST(ResultsScreen, AReadyInterstitialShowsTheOverlayThenTheMenuAndTheAdASecondLater) {
  EndOfRunWorld w(AdsWith({"video=fill"}));
  const int countBefore = AdsManager::count;
  w.EndRun(true, 1);
  EXPECT_TRUE(w.Shown(w.results->ViewAdvertisment));
  EXPECT_FALSE(w.Shown(w.results->GameOverMenu));
  // The two waits sit on either side of the one-second delay: at 0.9 s the overlay must still be
  // up, at 1.1 s the menu must have replaced it.
  w.game.host().Wait(0.9);
  EXPECT_TRUE(w.Shown(w.results->ViewAdvertisment));
  w.game.host().Wait(0.2);
  EXPECT_FALSE(w.Shown(w.results->ViewAdvertisment));
  EXPECT_TRUE(w.Shown(w.results->GameOverMenu));
  EXPECT_EQ(AdsManager::count, countBefore + 1);
}

// No frame or wait follows the end of the run, so the menu has to be shown within the call itself.
TEST(ResultsScreen, NoReadyInterstitialShowsTheMenuAtOnce) {
  EndOfRunWorld w;
  w.EndRun(true, 1);
  EXPECT_TRUE(w.Shown(w.results->GameOverMenu));
  EXPECT_FALSE(w.Shown(w.results->ViewAdvertisment));
  EXPECT_FALSE(w.Shown(w.hud->LapCompleteGo));
}

// The buttons are called directly on a prepared profile, without ending a run first, so no reward
// mixes into the balance: 2000 less 1500 must leave exactly 500.
TEST(ResultsScreen, SkipTakesFifteenHundredUnlocksSavesAndRestartsOnTheNextLevel) {
  struct Case {
    int level, lastUnlocked, currentSelect;
    int wantLastUnlocked, wantCurrentSelect, wantLevel;
  };
  // The saved progress and the level to restart have different limits. In the third row the unlock
  // and the selection both go on to 16, while the level started is held at 15.
  const Case cases[] = {
      {5, 5, 5, 6, 6, 6},      // the last unlocked level
      {3, 5, 3, 5, 4, 4},      // an earlier level: only the selection moves
      {15, 15, 15, 16, 16, 15},  // beyond the last level the restart stays on level 15
  };
  for (const Case& c : cases) {
    EndOfRunWorld w;
    w.game.profile().PlayerGold = 2000;
    w.game.profile().LastUnlockedLevel = c.lastUnlocked;
    w.game.profile().currentSelectLevel = c.currentSelect;
    MConstants::CurrentLevelNumber = c.level;
    const auto saves = PlayerDataController::Instance->saveCount;
    w.results->skipButtonClick();
    EXPECT_TRUE(w.Shown(w.results->SkipUI));
    w.results->skipLevelYesClick();
    EXPECT_FALSE(w.Shown(w.results->SkipUI));
    EXPECT_EQ(w.game.profile().PlayerGold, 500);
    EXPECT_EQ(w.game.profile().LastUnlockedLevel, c.wantLastUnlocked);
    EXPECT_EQ(w.game.profile().currentSelectLevel, c.wantCurrentSelect);
    EXPECT_EQ(PlayerDataController::Instance->saveCount, saves + 1);
    EXPECT_EQ(MConstants::CurrentLevelNumber, c.wantLevel);
    EXPECT_TRUE(w.Shown(w.hud->loading));
    const auto& events = w.game.analytics().events();
    // Calling back() on an empty container is undefined, so the test stops here if nothing was
    // logged.
    ASSERT_FALSE(events.empty());
    // The start event must name the level really restarted, which is 15 and not 16 in the third
    // row.
    EXPECT_EQ(events.back(), (AnalyticsEvent{kCustomService, "level_start", {{"level_index", std::to_string(c.wantLevel)}}}));
  }
}

TEST(ResultsScreen, SkipNoClosesThePopupAndChangesNothing) {
  EndOfRunWorld w;
  w.game.profile().PlayerGold = 2000;
  w.results->skipButtonClick();
  w.results->skipLevelNoClick();
  EXPECT_FALSE(w.Shown(w.results->SkipUI));
  EXPECT_EQ(w.game.profile().PlayerGold, 2000);
}

// Rating and refusing for good both mark the prompt as done, but only rating opens the link.
// Closing leaves the flag unset.
TEST(ResultsScreen, RatingAnswersSurviveTheReturnToTheMenus) {
  struct Case {
    const char* answer;
    bool done;
    bool linkOpened;
  };
  const Case cases[] = {{"rate", true, true}, {"never", true, false}, {"close", false, false}};
  for (const Case& c : cases) {
    EndOfRunWorld w;
    // The popup is opened by hand, which saves playing a win that would trigger it.
    w.results->RateUsUI->SetActive(true);
    const std::size_t links = w.game.engine().openedUrls().size();
    const std::string answer = c.answer;
    if (answer == "rate") w.results->RateUSURL();
    if (answer == "never") w.results->NeverShoRateUS();
    if (answer == "close") w.results->closeRateUs();
    EXPECT_FALSE(w.Shown(w.results->RateUsUI));
    EXPECT_EQ(w.game.engine().openedUrls().size(), links + (c.linkOpened ? 1 : 0));
    if (c.linkOpened) {
      EXPECT_EQ(w.game.engine().openedUrls().back(), MConstants::RATE_US);
    }
    // Because the profile is read from the file again, a flag changed only in memory would be lost
    // here. The answer itself has to save it.
    w.game.ReloadMenu();  // the menu scene reads the file again
    EXPECT_EQ(w.game.profile().isRateUSDone, c.done) << c.answer;
  }
}

TEST(ResultsScreen, ContinueAndNextLevelLeaveForTheMenusWithTheirRequests) {
  {
    EndOfRunWorld w;
    // The flag is set beforehand so that finding it false afterwards proves Continue clears it.
    MenuRequests::isGoToGrage = true;
    w.results->Continue();
    EXPECT_FALSE(MenuRequests::isGoToGrage);
    EXPECT_TRUE(w.Shown(w.hud->loading));
    EXPECT_EQ(w.game.analytics().events().back(), (AnalyticsEvent{kCustomService, "GameOverExit", {}}));
    // The scene change takes effect in the next frame, so the active scene is checked only after
    // one has run.
    w.game.host().Frames(1);
    EXPECT_EQ(w.game.engine().activeSceneName(), "UIScene");
  }
  // NextLevel sets the first request in both modes but asks for the campaign only after a level.
  // Unlike Continue, it logs no event.
  for (Mode mode : {Mode::LEVEL, Mode::FREE}) {
    EndOfRunWorld w;
    MConstants::CurrentGameMode = mode;
    const std::size_t events = w.game.analytics().events().size();
    w.results->NextLevel();
    EXPECT_TRUE(MenuRequests::isGoToGrage);
    EXPECT_EQ(MenuRequests::isGoToCampaign, mode == Mode::LEVEL);
    EXPECT_EQ(w.game.analytics().events().size(), events);
  }
}

TEST(ResultsScreen, RetryOnAnEnvironmentOutsideTheListRestartsEnvironmentOneWithAWarning) {
  struct Case {
    int environment;
    const char* scene;
  };
  const Case cases[] = {{1, "Probe_Env_1"}, {2, "Probe_Env_2"}, {3, "Probe_Env_3"}, {7, "Probe_Env_1"},
                        {0, "Probe_Env_1"}, {-3, "Probe_Env_1"}};
  for (const Case& c : cases) {
    EndOfRunWorld w;
    // The scene names are replaced by probes registered with empty builders, so the test sees
    // which environment was chosen without building a real level.
    MConstants::Env_1 = "Probe_Env_1";
    MConstants::Env_2 = "Probe_Env_2";
    MConstants::Env_3 = "Probe_Env_3";
    for (const char* name : {"Probe_Env_1", "Probe_Env_2", "Probe_Env_3"}) w.game.engine().RegisterScene(name, [](Engine&) {});
    w.game.profile().CurrentEnvironment = c.environment;
    // Level 20 is past the last level, and this Retry brings it down to 15. The pause screen's
    // Retry differs: it leaves the number as it is.
    MConstants::CurrentLevelNumber = 20;
    w.results->Retry();
    EXPECT_EQ(MConstants::CurrentLevelNumber, 15);
    w.game.host().Frames(1);
    EXPECT_EQ(w.game.engine().activeSceneName(), c.scene) << "environment " << c.environment;
  }
}

TEST(ResultsScreen, FloatToTimeFormats) {
  struct Case {
    float t;
    const char* format;
    const char* out;
  };
  // Fractions are cut, not rounded: 75.456 gives 45 hundredths, not 46. Formats without a minutes
  // part drop whole minutes and put a colon before the fraction, so 75.456 with 00.00 becomes
  // 15:45. A format that is not recognised returns the word error.
  const Case cases[] = {
      {125.5f, "#0:00.0", "2:05.5"},   {75.456f, "00.00", "15:45"},     {75.456f, "0:00.00", "1:15.45"},
      {75.456f, "0:00.0", "1:15.4"},   {75.456f, "0:00.000", "1:15.456"}, {5.0f, "#0:00", "0:05"},
      {605.25f, "#00:00", "10:05"},    {65.25f, "#00:00", "01:05"},     {75.456f, "#0:00.00", "1:15.45"},
      {75.456f, "#0:00.000", "1:15.456"}, {5.5f, "00.0", "05:5"},       {5.125f, "00.000", "05:125"},
      {5.5f, "#0.0", "5:5"},           {5.125f, "#00.000", "05:125"},   {5.5f, "mm:ss", "error"},
      {5.5f, "", "error"},
  };
  for (const Case& c : cases) EXPECT_EQ(GameOverMenuManager::FloatToTime(c.t, c.format), c.out) << c.format;
}

}  // namespace
}  // namespace vg::test
