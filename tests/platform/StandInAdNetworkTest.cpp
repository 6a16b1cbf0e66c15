// The stand-in ad networks: loads finish only on a later tick after their real time, fill
// follows the settings and the seeded rate, the overlay serialises shows and reports how
// a video ended, and bad settings are refused with a reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/AdNetworkDriver.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Loads take one second and shows two; the tick times in the tests below are worked out from
// these.
StandInAdSettings Quick() {
  StandInAdSettings s;
  s.loadSeconds = 1.0;
  s.showSeconds = 2.0;
  return s;
}

void Record(AdEvent& e, std::vector<std::string>& log, std::string name) {
  // The handler keeps a reference to the log, so the log must outlive every event that may still
  // fire. A message is added after a colon, as in "failed:No fill".
  e += [&log, name](const AdEventArgs& a) { log.push_back(a.Message.empty() ? name : name + ":" + a.Message); };
}

TEST(StandInAdNetwork, LoadsCompleteOnATickAfterTheirRealTime) {
  struct Case {
    const char* name;
    bool fills;
    std::vector<std::string> expected;
  };
  for (const Case& c : {Case{"fills", true, {"loaded"}}, Case{"no fill", false, {"failed:No fill"}}}) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = Quick();
    s.interstitialFills = c.fills;
    auto net = StandInAdNetwork::Create(s);
    auto ad = net->CreateInterstitialAd("unit");
    std::vector<std::string> log;
    Record(ad->OnAdLoaded, log, "loaded");
    Record(ad->OnAdFailedToLoad, log, "failed");
    ad->LoadAd({});
    // Tick takes the current time, not a step: the load began at 0 and is due at 1, so 0.5 is too
    // early and 1.0 just enough.
    net->Tick(0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(ad->IsLoaded());
    net->Tick(1.0);
    EXPECT_EQ(log, c.expected);
    // Without fill the load still ends, with the failure event, but leaves nothing to show.
    EXPECT_EQ(ad->IsLoaded(), c.fills);
    EXPECT_EQ(net->interstitialLoaded(), c.fills);
  }
}

TEST(StandInAdNetwork, ZeroLoadTimeStillWaitsForTheNextTick) {
  StandInAdSettings s = Quick();
  s.loadSeconds = 0;
  auto net = StandInAdNetwork::Create(s);
  auto ad = net->CreateInterstitialAd("unit");
  ad->LoadAd({});
  EXPECT_FALSE(ad->IsLoaded());
  // The time has not moved, yet the load is due; what it waited for was the tick, so LoadAd never
  // finishes inside its own call.
  net->Tick(0);
  EXPECT_TRUE(ad->IsLoaded());
}

TEST(StandInAdNetwork, FillRateIsSeededAndReplays) {
  auto draws = [](std::uint32_t seed) {
    StandInAdSettings s = Quick();
    s.fillRate = 0.5;
    s.seed = seed;
    auto net = StandInAdNetwork::Create(s);
    std::string pattern;
    for (int i = 0; i < 32; ++i) {
      auto ad = net->CreateInterstitialAd("unit");
      ad->LoadAd({});
      // Each round starts a load at time i, due at i + 1, so each of the 32 ads has its answer
      // before the next one is made.
      net->Tick(i + 1.0);
      pattern += ad->IsLoaded() ? '1' : '0';
    }
    return pattern;
  };
  const std::string a = draws(7);
  EXPECT_EQ(a, draws(7));
  // Seeing both outcomes rules out a rate that is ignored and fills all or nothing.
  EXPECT_NE(a.find('1'), std::string::npos);
  EXPECT_NE(a.find('0'), std::string::npos);
}

TEST(StandInAdNetwork, FillDrawsComeFromTheAdsStreamNotTheGamesGenerator) {
  StandInAdSettings s = Quick();
  s.fillRate = 0.5;
  s.seed = 11;
  auto net = StandInAdNetwork::Create(s);
  EngineSettings es;
  // Both sides get the same seed, so a difference between the patterns can come only from the
  // stream that is drawn from.
  es.seed = 11;
  Engine engine(es);
  Random ads = engine.DeriveRandomStream(StandInAdNetwork::kRandomStream);
  Random game(11);  // what the engine's own generator draws for the same seed
  std::string fills, fromStream, fromGame;
  for (int i = 0; i < 32; ++i) {
    auto ad = net->CreateInterstitialAd("unit");
    ad->LoadAd({});
    net->Tick(i + 1.0);
    fills += ad->IsLoaded() ? '1' : '0';
    // Repeats the network's rule: one draw per load, filled when it is below the rate. Drawing
    // more or less than once per load would put the two out of step.
    fromStream += ads.Range(0.0f, 1.0f) < 0.5f ? '1' : '0';
    fromGame += game.Range(0.0f, 1.0f) < 0.5f ? '1' : '0';
  }
  EXPECT_EQ(fills, fromStream);
  EXPECT_NE(fills, fromGame);
}

TEST(StandInAdNetwork, InterstitialShowsOnceThroughTheOverlay) {
  auto net = StandInAdNetwork::Create(Quick());
  auto ad = net->CreateInterstitialAd("unit");
  std::vector<std::string> log;
  Record(ad->OnAdOpening, log, "opening");
  Record(ad->OnAdClosed, log, "closed");
  ad->LoadAd({});
  net->Tick(1);
  // Showing uses the ad up: it is on the overlay now and no longer counts as loaded.
  ad->Show();
  ASSERT_TRUE(net->overlay());
  EXPECT_EQ(net->overlay()->kind, "interstitial");
  EXPECT_FALSE(ad->IsLoaded());
  ad.reset();  // the owner drops it while it is on screen: it still closes
  // The show began at 1 and lasts two seconds, so at 1.5 it is still open and at 3 it closes.
  net->Tick(1.5);
  EXPECT_EQ(log, std::vector<std::string>{"opening"});
  net->Tick(3);
  EXPECT_FALSE(net->overlay());
  EXPECT_EQ(log, (std::vector<std::string>{"opening", "closed"}));
  EXPECT_EQ(net->counters().interstitialShows, 1);
}

TEST(StandInAdNetwork, ServiceReportsEachVideoEndingAndReloads) {
  for (ShowResult ending : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
    SCOPED_TRACE(ToString(ending));
    StandInAdSettings s = Quick();
    s.videoEnding = ending;
    auto net = StandInAdNetwork::Create(s);
    EXPECT_FALSE(net->IsReady("rewardedVideo"));  // not initialised
    // Initialising also starts the first load, with no separate call, so the placement is ready
    // one second later.
    net->Initialize("1234567", true);
    net->Tick(1);
    ASSERT_TRUE(net->IsReady("rewardedVideo"));
    EXPECT_TRUE(net->IsReady());
    EXPECT_FALSE(net->IsReady("unknownPlacement"));
    std::vector<ShowResult> results;
    net->Show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
    // The video on screen has been used up, and its replacement is not loaded yet.
    EXPECT_FALSE(net->IsReady("rewardedVideo"));
    EXPECT_EQ(net->overlay()->kind, "rewarded");
    // The show runs from 1 to 3, so at 2.9 there must be no result yet.
    net->Tick(2.9);
    EXPECT_TRUE(results.empty());
    net->Tick(3);
    EXPECT_EQ(results, std::vector<ShowResult>{ending});
    // The next load starts when the video ends at 3 and is ready one second later.
    net->Tick(4);
    EXPECT_TRUE(net->IsReady("rewardedVideo"));
  }
}

TEST(StandInAdNetwork, ShowThatCannotBeServedFailsOnTheNextTick) {
  auto net = StandInAdNetwork::Create(Quick());
  net->Initialize("1234567", false);
  net->Tick(1);
  std::vector<ShowResult> results;
  net->Show();  // default placement occupies the overlay
  // Both requests fail, one because the overlay is taken and one because the placement is unknown.
  // Show must not call back before it returns, so the results stay empty until a tick.
  net->Show("rewardedVideo", {[&](ShowResult r) { results.push_back(r); }});
  net->Show("unknownPlacement", {[&](ShowResult r) { results.push_back(r); }});
  EXPECT_TRUE(results.empty());
  net->Tick(1.1);
  EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Failed}));
  // The refusals leave the first video alone; it runs until 3.
  EXPECT_EQ(net->overlay()->kind, "video");
  EXPECT_EQ(net->counters().refusedShows, 2);
}

TEST(StandInAdNetwork, UnsupportedServiceNeverInitialises) {
  StandInAdSettings s = Quick();
  s.supported = false;
  auto net = StandInAdNetwork::Create(s);
  net->Initialize("1234567", false);
  // Far later than any load needs, so the service is not merely slow to start.
  net->Tick(10);
  EXPECT_FALSE(net->isInitialized());
  EXPECT_FALSE(net->IsReady());
}

TEST(StandInAdNetwork, SettingsAreCheckedAndBounded) {
  struct Case {
    const char* key;
    const char* value;
    AdSettingOutcome outcome;
  };
  // Each limit is tried from inside and outside: 4294967295 is the largest 32-bit seed and the
  // next number is refused. "nan" needs care because every ordered comparison with it is false, so
  // a test for values too low or too high would let it through.
  const Case cases[] = {
      {"banner", "nofill", AdSettingOutcome::Applied},      {"banner", "maybe", AdSettingOutcome::Invalid},
      {"load_seconds", "0.25", AdSettingOutcome::Applied},  {"load_seconds", "-1", AdSettingOutcome::Invalid},
      {"load_seconds", "nan", AdSettingOutcome::Invalid},   {"show_seconds", "1e9", AdSettingOutcome::Invalid},
      {"fill_rate", "0.3", AdSettingOutcome::Applied},      {"fill_rate", "1.5", AdSettingOutcome::Invalid},
      {"video_result", "skipped", AdSettingOutcome::Applied}, {"video_result", "won", AdSettingOutcome::Invalid},
      {"seed", "4294967295", AdSettingOutcome::Applied},    {"seed", "4294967296", AdSettingOutcome::Invalid},
      {"seed", "", AdSettingOutcome::Invalid},              {"placements", "a,b", AdSettingOutcome::Applied},
      {"placements", "a,,b", AdSettingOutcome::Invalid},    {"placements", "a b", AdSettingOutcome::Invalid},
      {"colour", "red", AdSettingOutcome::UnknownKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value);
    StandInAdSettings s;
    const AdSettingResult r = ApplyStandInAdSetting(s, c.key, c.value);
    EXPECT_EQ(r.outcome, c.outcome);
    // An error text is present exactly when the setting was not applied.
    EXPECT_EQ(r.error.empty(), c.outcome == AdSettingOutcome::Applied);
  }
  StandInAdSettings many;
  std::string seventeen;
  // Builds "p0,p1" and so on up to p16. Every name is well formed, so only their number can be
  // refused.
  for (int i = 0; i < 17; ++i) seventeen += (i ? ",p" : "p") + std::to_string(i);
  EXPECT_EQ(ApplyStandInAdSetting(many, "placements", seventeen).outcome, AdSettingOutcome::Invalid);
}

TEST(AdNetworkDriver, TicksWithRealTimeAndShowsTheOverlayText) {
  Engine engine;
  StandInAdSettings s = Quick();
  auto net = StandInAdNetwork::Create(s);
  AdNetworkDriver::Install(engine, net);
  net->Initialize("1234567", false);
  // 70 frames are about 1.17 seconds, enough for the one-second load without any direct call to
  // Tick.
  for (int i = 0; i < 70; ++i) engine.RunFrame(1.0 / 60);
  ASSERT_TRUE(net->IsReady());
  net->Show();
  // The driver needs a frame to put the overlay object into the scene.
  engine.RunFrame(1.0 / 60);
  GameObject* overlay = engine.Find("AdNetwork/Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_NE(overlay->GetComponent<Text>()->text.find("Advertisement: video"), std::string::npos);
  // Another 130 frames, about 2.17 seconds, outlast the two-second show. The overlay object is
  // gone afterwards, so the pointer from before must not be used again.
  for (int i = 0; i < 130; ++i) engine.RunFrame(1.0 / 60);
  EXPECT_EQ(engine.Find("AdNetwork/Overlay"), nullptr);
  EXPECT_EQ(net->counters().finished, 1);
}

}  // namespace
}  // namespace vg
