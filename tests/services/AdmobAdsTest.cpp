// The ad adapter: what it loads when, its reload policy, and the log line each SDK
// notification writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "services/AdWorld.h"

namespace vg {
namespace {

using test::AdWorld;
using test::FastAds;

// Each test adds the adapter to an AdWorld, usually lets Settle() run its Start, and then drives
// it through its public calls. Outcomes are read from the adapter's availability answers, the
// network's counters and overlay, and the log its event handlers write to. The interstitial object
// is replaced when it is shown, while the rewarded video object is shared between requests and
// collects handlers. Nothing is loaded until frames run, so calls made straight after AddAdapter
// find no banner.
TEST(AdmobAds, StartLoadsBannerAndInterstitialAndShowsTheBanner) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter();
  EXPECT_EQ(AdmobAds::instance.get(), &ads);
  w.Settle();
  ASSERT_TRUE(ads.bannerView);
  EXPECT_TRUE(w.network->bannerShown());
  EXPECT_TRUE(w.network->bannerLoaded());
  EXPECT_TRUE(ads.IsInterstitialAvailable());
  EXPECT_EQ(w.network->counters().bannerLoads, 1);
  EXPECT_EQ(w.network->counters().interstitialLoads, 1);
  EXPECT_EQ(w.Lines({"HandleAdLoaded event received.", "HandleInterstitialLoaded event received."}).size(), 2u);
}

TEST(AdmobAds, ShowInterstitialAlwaysStartsAFreshOne) {
  struct Case {
    const char* name;
    bool fills;
    const char* overlay;  // what opens, "" for nothing
    int notReadyLines;
  };
  for (const Case& c : {Case{"loaded", true, "interstitial", 0}, Case{"not loaded", false, "", 1}}) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = FastAds();
    s.interstitialFills = c.fills;
    AdWorld w(s);
    AdmobAds& ads = w.AddAdapter();
    w.Settle();
    // The object held before the call, compared below to show that it is replaced even if it never
    // loaded.
    const auto before = ads.interstitial;
    ads.ShowInterstitial();
    EXPECT_EQ(w.network->overlay() ? w.network->overlay()->kind : "", c.overlay);
    EXPECT_NE(ads.interstitial, before);
    // FastAds sets the load time to 0, but a load still needs a frame to finish, and none has run
    // since the call.
    EXPECT_FALSE(ads.IsInterstitialAvailable());  // the new one is still loading
    // One load comes from Start and one from ShowInterstitial.
    EXPECT_EQ(w.network->counters().interstitialLoads, 2);
    EXPECT_EQ(w.engine.log().Count("Interstitial is not ready yet."), static_cast<std::size_t>(c.notReadyLines));
    w.Settle();
    EXPECT_EQ(ads.IsInterstitialAvailable(), c.fills);
  }
}

TEST(AdmobAds, ReplacedInterstitialStillReportsItsClose) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter();
  w.Settle();
  // This replaces ads.interstitial while the first ad is still on screen. The close event comes
  // later from the old object, so its handlers must remain attached after the replacement.
  ads.ShowInterstitial();
  // 15 frames are 0.25 s, enough for the 0.1 s overlay to close.
  w.Settle();
  EXPECT_EQ(w.Lines({"HandleInterstitialOpened event received", "HandleInterstitialClosed event received"}),
            (std::vector<std::string>{"HandleInterstitialOpened event received", "HandleInterstitialClosed event received"}));
}

TEST(AdmobAds, FailedLoadsAreOnlyLoggedNeverRetried) {
  StandInAdSettings s = FastAds();
  s.bannerFills = false;
  s.interstitialFills = false;
  s.failureMessage = "Network Error";
  AdWorld w(s);
  AdmobAds& ads = w.AddAdapter();
  // Two seconds of frames against a load time of 0 leave ample room for a retry, which would push
  // the counters below past 1.
  w.Frames(120);
  EXPECT_TRUE(w.engine.log().Contains("HandleFailedToReceiveAd event received with message: Network Error"));
  EXPECT_TRUE(w.engine.log().Contains("HandleInterstitialFailedToLoad event received with message: Network Error"));
  EXPECT_EQ(w.network->counters().bannerLoads, 1);
  EXPECT_EQ(w.network->counters().interstitialLoads, 1);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
}

TEST(AdmobAds, BannerCallsBeforeTheBannerExistDoNothing) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter();  // Start, which requests the banner, has not run yet
  ads.ShowBanner();
  ads.HideBanner();
  ads.showVideoAd();
  EXPECT_FALSE(ads.bannerView);
  EXPECT_FALSE(w.network->bannerExists());
  EXPECT_FALSE(ads.IsVideoAvailable());
}

TEST(AdmobAds, WithoutAnSdkEveryRequestIsSkipped) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter(/*withSdk=*/false);
  w.Settle();
  // With no ad to show and no SDK to load from, the call logs its line and stops there. The world
  // still has a running network, so its load counter of 0 shows that no request reached it.
  ads.ShowInterstitial();
  ads.RequestVideoAd();
  ads.showVideoAd();
  EXPECT_FALSE(ads.bannerView);
  EXPECT_FALSE(ads.IsInterstitialAvailable());
  EXPECT_FALSE(ads.IsVideoAvailable());
  EXPECT_TRUE(w.engine.log().Contains("Interstitial is not ready yet."));
  EXPECT_EQ(w.network->counters().interstitialLoads, 0);
}

TEST(AdmobAds, EveryNotificationWritesItsLine) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter();
  w.Settle();
  // The table below raises events on rewardBasedVideo, so the video has to be requested first. One
  // request also means one set of handlers, which the single-line check in the loop relies on.
  ads.RequestVideoAd();
  w.Settle();
  w.engine.log().Clear();
  const AdEventArgs failure{"Internal error", {}, 0};
  struct Case {
    std::function<void()> raise;
    const char* line;
  };
  // The lambdas capture by reference, so the banner, interstitial and video are looked up when an
  // event is raised, not when the table is built.
  const Case cases[] = {
      {[&] { ads.bannerView->OnAdLoaded.Raise(); }, "HandleAdLoaded event received."},
      {[&] { ads.bannerView->OnAdFailedToLoad.Raise(failure); },
       "HandleFailedToReceiveAd event received with message: Internal error"},
      {[&] { ads.bannerView->OnAdOpening.Raise(); }, "HandleAdOpened event received"},
      {[&] { ads.bannerView->OnAdClosed.Raise(); }, "HandleAdClosed event received"},
      {[&] { ads.bannerView->OnAdLeavingApplication.Raise(); }, "HandleAdLeftApplication event received"},
      {[&] { ads.interstitial->OnAdLoaded.Raise(); }, "HandleInterstitialLoaded event received."},
      {[&] { ads.interstitial->OnAdFailedToLoad.Raise(failure); },
       "HandleInterstitialFailedToLoad event received with message: Internal error"},
      {[&] { ads.interstitial->OnAdOpening.Raise(); }, "HandleInterstitialOpened event received"},
      {[&] { ads.interstitial->OnAdClosed.Raise(); }, "HandleInterstitialClosed event received"},
      {[&] { ads.interstitial->OnAdLeavingApplication.Raise(); }, "HandleInterstitialLeftApplication event received"},
      {[&] { ads.rewardBasedVideo->OnAdLoaded.Raise(); }, "HandleVideoAdLoaded event received."},
      {[&] { ads.rewardBasedVideo->OnAdFailedToLoad.Raise(failure); },
       "HandleVideoAdFailedToLoad event received with message: Internal error"},
      {[&] { ads.rewardBasedVideo->OnAdOpening.Raise(); }, "HandleVideoAdOpened event received"},
      {[&] { ads.rewardBasedVideo->OnAdClosed.Raise(); }, "HandleVideoAdClosed event received"},
      {[&] { ads.rewardBasedVideo->OnAdLeavingApplication.Raise(); }, "HandleVideoAdApplication event received"},
      {[&] { ads.rewardBasedVideo->OnAdRewarded.Raise({{}, "coins", 10}); }, "User rewarded with: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Clearing before each event lets the size check prove that it wrote exactly one line, and
    // that check in turn guards front().
    w.engine.log().Clear();
    c.raise();
    ASSERT_EQ(w.engine.log().entries().size(), 1u);
    EXPECT_EQ(w.engine.log().entries().front().message, c.line);
  }
}

TEST(AdmobAds, RewardedVideoCompletionOnlyLogs) {
  AdWorld w;
  PlayerDataController& store = w.AddProfile(true);
  AdmobAds& ads = w.AddAdapter();
  w.Settle();
  // This is a copy, not a reference, so a reward that changed the stored profile would show up as
  // a difference.
  const PlayerDataSerializeable before = store.playerData;
  ads.RequestVideoAd();
  w.Settle();
  ASSERT_TRUE(ads.IsVideoAvailable());
  ads.showVideoAd();
  // Showing uses up the loaded video at once, before its overlay has closed.
  EXPECT_FALSE(ads.IsVideoAvailable());
  // The reward is raised as the overlay runs out, so frames have to pass before the log is
  // counted.
  w.Settle();
  EXPECT_EQ(w.engine.log().Count("User rewarded with: "), 1u);
  EXPECT_EQ(store.playerData.PlayerGold, before.PlayerGold);
  EXPECT_EQ(store.playerData.LastUnlockedLevel, before.LastUnlockedLevel);
  EXPECT_EQ(store.playerData.isNotFirstTime, before.isNotFirstTime);
}

TEST(AdmobAds, EachVideoRequestSubscribesAgainOnTheSharedObject) {
  AdWorld w;
  AdmobAds& ads = w.AddAdapter();
  w.Settle();
  ads.RequestVideoAd();
  // No frame has run since the first request, so this one arrives while that load is still
  // pending. The load counter goes up for both requests, although one load completes.
  ads.RequestVideoAd();
  w.Settle();
  EXPECT_EQ(w.network->counters().sdkVideoLoads, 2);
  EXPECT_EQ(w.engine.log().Count("HandleVideoAdLoaded event received."), 2u);  // one load, two handlers
}

}  // namespace
}  // namespace vg
