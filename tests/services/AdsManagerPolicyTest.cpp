// The broker's placement policy as a table: network states and call sequences, and what
// each sequence shows, answers, logs and does to the alternation counter and the banner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdWorld.h"

namespace vg {
namespace {

using test::AdWorld;
using test::FastAds;

// Scripted call sequences are played against the broker, and its answers, overlays, log lines,
// counter and banner are compared with a table. With an even AdsManager::count a gameplay ad comes
// from the video service first and then the adapter; with an odd one the adapter alone is asked.
// Menu and reset ads ignore the counter. The tests after the table cover loading at level start,
// the first run, and start-up with parts unsupported or absent. This list is the filter that keeps
// unrelated log lines out of the comparison.
const std::vector<std::string> kBrokerLines = {
    "Advertisement ------", "AdmobAds ------", "No Ads ------", "Interstitial is not ready yet.",
};

// One scripted sequence and its outcome. For example, starting at 2 with both networks filling,
// check, show, settle, check, show gives "TT": the first show opens a video at 2, the second an
// interstitial at 3, and the counter ends at 4.
struct PolicyCase {
  const char* name;
  bool videoFills;
  bool interstitialFills;
  int startCount;
  // check: isGamePlayAdReadyToShow; show: ShowPlacementAd; menu?: isMenuAdReadyToShow;
  // menu: showChartBoostInterstial; reset: ShowResetAd; request: RequestInterstitial;
  // settle: let overlays close and loads finish; video=fill: the video service fills from now on.
  std::vector<std::string> steps;
  std::string answers;             // T or F for each check, menu? and reset, in order
  std::vector<std::string> shown;  // overlay opened by each show, menu and reset ("none")
  // The lines naming a network or "No Ads" come from the gameplay check, not from the show. The
  // row that shows before checking opens an interstitial yet logs just "No Ads ------", from its
  // later check.
  std::vector<std::string> logs;
  int finalCount;
  // Rows with a gameplay show end with the banner hidden, even if no ad opened; menu and reset
  // rows leave it up.
  bool bannerShown;
};

// A gameplay show adds one to the counter whether or not an ad opened: at 3 with an empty adapter
// nothing is shown and the counter still becomes 4. The adapter's interstitial is not reloaded by
// such a show, so the row that needs a second one has an explicit "request" and "settle" before
// it.
const PolicyCase kCases[] = {
    {"neither network ready: no ad, the counter still advances and the banner goes",
     false, false, 2, {"check", "show"}, "F", {"none"}, {"No Ads ------"}, 3, false},
    {"even counter: video service first, then the adapter",
     true, true, 2, {"check", "show", "settle", "check", "show"}, "TT", {"video", "interstitial"},
     {"Advertisement ------", "AdmobAds ------"}, 4, false},
    {"even counter, video not ready: the adapter serves and the next call prefers it even with video ready",
     false, true, 2, {"check", "show", "settle", "video=fill", "request", "settle", "check", "show"}, "TT",
     {"interstitial", "interstitial"}, {"AdmobAds ------", "AdmobAds ------"}, 4, false},
    {"odd counter, adapter empty: the ready video service is not asked",
     true, false, 3, {"check", "show"}, "F", {"none"}, {"No Ads ------"}, 4, false},
    {"gameplay show does not reload the adapter's interstitial",
     false, true, 3, {"show", "settle", "check"}, "F", {"interstitial"}, {"No Ads ------"}, 4, false},
    {"menu interstitial: video service first; counter and banner untouched",
     true, true, 3, {"menu?", "menu"}, "T", {"video"}, {}, 3, true},
    {"menu interstitial: adapter when the video service is not ready",
     false, true, 2, {"menu?", "menu"}, "T", {"interstitial"}, {}, 2, true},
    {"menu interstitial: nothing ready logs and starts a fresh load",
     false, false, 2, {"menu?", "menu"}, "F", {"none"}, {"Interstitial is not ready yet."}, 2, true},
    {"reset: video service first", true, true, 3, {"reset"}, "T", {"video"}, {}, 3, true},
    {"reset: adapter when the video service is not ready", false, true, 2, {"reset"}, "T", {"interstitial"}, {}, 2, true},
    {"reset: nothing ready", false, false, 2, {"reset"}, "F", {"none"}, {}, 2, true},
};

TEST(AdsManagerPolicy, NetworkStatesAndCallSequences) {
  for (const PolicyCase& c : kCases) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = FastAds();
    s.videoFills = c.videoFills;
    s.interstitialFills = c.interstitialFills;
    AdWorld w(s);
    // The first-run pass must already be used up, or the first menu call of a row would show
    // nothing whatever the networks hold.
    w.AddProfile(/*firstTime=*/false);
    w.AddAdapter();
    AdsManager& broker = w.AddBroker();
    w.Settle();
    // The counter is static and would otherwise carry over from the previous row.
    AdsManager::count = c.startCount;
    // Cleared after settling, so that start-up lines do not mix with those of the steps.
    w.engine.log().Clear();

    std::string answers;
    std::vector<std::string> shown;
    // Reads the overlay right after the call, without running a frame. An overlay still open from
    // an earlier step would be recorded again, so rows with two shows settle in between.
    auto opened = [&] { shown.push_back(w.network->overlay() ? w.network->overlay()->kind : "none"); };
    // Branches with a comma finish the broker call before opened() looks at the overlay. In
    // "reset" the answer is appended first, since assignment binds tighter than the comma. An
    // unknown step fails and ends the test.
    for (const std::string& step : c.steps) {
      if (step == "check") answers += broker.isGamePlayAdReadyToShow() ? 'T' : 'F';
      else if (step == "show") broker.ShowPlacementAd(), opened();
      else if (step == "menu?") answers += broker.isMenuAdReadyToShow() ? 'T' : 'F';
      else if (step == "menu") broker.showChartBoostInterstial(), opened();
      else if (step == "reset") answers += broker.ShowResetAd() ? 'T' : 'F', opened();
      else if (step == "request") broker.RequestInterstitial();
      else if (step == "settle") w.Settle();
      else if (step == "video=fill") w.network->settings().videoFills = true;
      else FAIL() << "unknown step " << step;
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(w.Lines(kBrokerLines), c.logs);
    EXPECT_EQ(AdsManager::count, c.finalCount);
    EXPECT_EQ(w.network->bannerShown(), c.bannerShown);
  }
}

TEST(AdsManagerPolicy, LevelStartRequestLoadsOnlyWhenNoneIsLoaded) {
  AdWorld w;
  w.AddAdapter();
  AdsManager& broker = w.AddBroker();
  w.Settle();
  ASSERT_EQ(w.network->counters().interstitialLoads, 1);
  broker.RequestInterstitial();
  // The interstitial loaded by the adapter's Start is still unused, so the request changes
  // nothing.
  EXPECT_EQ(w.network->counters().interstitialLoads, 1);
  broker.ShowPlacementAd();  // count 2, video ready: the adapter's interstitial stays loaded
  w.Settle();
  broker.ShowPlacementAd();  // count 3: the adapter's interstitial is shown, not replaced
  w.Settle();
  broker.RequestInterstitial();
  // The show at count 3 used up the loaded interstitial, so this request starts the second load.
  EXPECT_EQ(w.network->counters().interstitialLoads, 2);
}

TEST(AdsManagerFirstRun, FirstMenuCheckShowsNothingSetsTheFlagAndSaves) {
  struct Case {
    const char* name;
    bool checkFirst;  // isMenuAdReadyToShow, else showChartBoostInterstial
  };
  for (const Case& c : {Case{"availability check", true}, Case{"direct show", false}}) {
    SCOPED_TRACE(c.name);
    AdWorld w;
    PlayerDataController& store = w.AddProfile(/*firstTime=*/true);
    w.AddAdapter();
    AdsManager& broker = w.AddBroker();
    w.Settle();
    ASSERT_FALSE(store.playerData.isNotFirstTime);
    // Either call uses up the first-run pass, so both variants must leave the same state behind.
    if (c.checkFirst) EXPECT_FALSE(broker.isMenuAdReadyToShow());
    else broker.showChartBoostInterstial();
    EXPECT_FALSE(w.network->overlay());
    EXPECT_TRUE(store.playerData.isNotFirstTime);
    // Loading replaces the record in memory, so the flag is still true only if the broker saved
    // it.
    store.Load();  // what the file holds
    EXPECT_TRUE(store.playerData.isNotFirstTime);
    EXPECT_TRUE(broker.isMenuAdReadyToShow());
    broker.showChartBoostInterstial();
    ASSERT_TRUE(w.network->overlay());
    EXPECT_EQ(w.network->overlay()->kind, "video");
  }
}

TEST(AdsManagerLifecycle, StartInitialisesTheVideoServiceOnceAndShowsTheBanner) {
  StandInAdSettings s = FastAds();
  AdWorld w(s);
  w.AddAdapter();
  AdsManager& broker = w.AddBroker();
  // Set before Settle(), because the broker's Start hands both values to the video service when
  // frames begin to run.
  broker.androidGameId = "7654321";
  broker.testMode = true;
  w.Settle();
  EXPECT_EQ(AdsManager::instance.get(), &broker);
  EXPECT_TRUE(w.network->isInitialized());
  EXPECT_EQ(w.network->gameId(), "7654321");
  EXPECT_TRUE(w.network->testMode());
  EXPECT_TRUE(w.network->bannerShown());
  EXPECT_TRUE(broker.isAdReady());
}

TEST(AdsManagerLifecycle, UnsupportedVideoServiceIsNotInitialised) {
  StandInAdSettings s = FastAds();
  s.supported = false;
  AdWorld w(s);
  w.AddAdapter();
  AdsManager& broker = w.AddBroker();
  w.Settle();
  EXPECT_FALSE(w.network->isInitialized());
  EXPECT_FALSE(broker.isAdReady());
  EXPECT_TRUE(broker.isGamePlayAdReadyToShow());  // the adapter still serves
}

TEST(AdsManagerLifecycle, WithoutAdapterOrServiceTheBrokerSkipsThoseSteps) {
  AdWorld w;
  // With the first run already over, the menu check below answers false because no network is
  // attached, not because of the first-run pass.
  w.AddProfile(/*firstTime=*/false);
  AdsManager& broker = w.AddBroker(/*withService=*/false);
  w.Settle();
  broker.RemoveBanner();
  broker.RequestBanner();
  broker.ShowBanner();
  broker.RequestInterstitial();
  broker.showAdmob();
  broker.showChartBoostInterstial();
  EXPECT_FALSE(broker.isAdReady());
  EXPECT_FALSE(broker.isMenuAdReadyToShow());
  EXPECT_FALSE(broker.ShowResetAd());
  EXPECT_FALSE(broker.isGamePlayAdReadyToShow());
  broker.ShowPlacementAd();
  // The counter moves from 2 to 3 although nothing could be shown.
  EXPECT_EQ(AdsManager::count, 3);
  EXPECT_TRUE(w.engine.log().Contains("No Ads ------"));
  // The world's network exists but is attached to neither broker nor adapter, so an overlay or a
  // load here would mean a call got through by another way.
  EXPECT_FALSE(w.network->overlay());
  EXPECT_EQ(w.network->counters().interstitialLoads, 0);
}

}  // namespace
}  // namespace vg
