// The advertising services as the host starts them: persistent adapter and broker wired
// to the stand-in networks with the configured identifiers, and the "ads" part of the
// host's state while an overlay opens and closes in real time.
#include <gtest/gtest.h>

#include <string>

#include "app/hosts/HeadlessHost.h"
#include "services/AdServicesSetup.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"
#include "support/TempDir.h"

namespace vg {
namespace {

// Settings from JSON and key=value overrides are parsed, handed to InstallAdServices, and the
// running services are then watched from outside. Time moves through host.Wait or RunFrame, and
// results are read from host.State() or the adapter's instance. The first test loads an empty
// scene after installing, so the services must outlive a scene change. The second condenses a run
// into a string of fills, which makes two runs comparable.
TEST(AdServicesSetup, ServicesSurviveSceneLoadsAndReportTheirState) {
  test::TempDir dir;
  Engine engine(EngineSettings{1, dir.path(), 3, nullptr});
  HeadlessHost host(engine, 1.0 / 60);
  const AdSettingsResult parsed =
      ParseAdSettings(nlohmann::json{{"game_id", "1112223"}, {"load_seconds", 0.5}, {"show_seconds", 2}},
                      {"interstitial_id=unit-i", "video=nofill"}, 1);
  ASSERT_EQ(parsed.error, "");
  GameObject& servicesObject = engine.CreateObject("Services");
  const auto network = InstallAdServices(engine, servicesObject, parsed.settings);
  host.AddStateProvider(WriteAdsState);
  engine.RegisterScene("Empty", [](Engine&) {});
  engine.LoadScene("Empty");
  // One second covers the 0.5 s load, so what can fill is ready by now; the video=nofill override
  // keeps videoReady false.
  host.Wait(1);

  ASSERT_TRUE(AdsManager::instance);
  ASSERT_TRUE(AdmobAds::instance);
  EXPECT_EQ(network->gameId(), "1112223");
  nlohmann::json ads = host.State()["ads"];
  EXPECT_EQ(ads["overlay"], nullptr);
  EXPECT_EQ(ads["banner"]["visible"], true);
  EXPECT_EQ(ads["bannerShown"], true);
  EXPECT_EQ(ads["interstitialLoaded"], true);
  EXPECT_EQ(ads["videoReady"], false);
  EXPECT_EQ(ads["rewardedReady"], true);
  EXPECT_EQ(ads["count"], 2);

  AdsManager::instance->ShowPlacementAd();  // count even, video empty: the adapter serves
  host.Frames(1);
  nlohmann::json state = host.State();
  EXPECT_EQ(state["ads"]["overlay"]["kind"], "interstitial");
  EXPECT_EQ(state["ads"]["overlay"]["placement"], "unit-i");
  EXPECT_EQ(state["ads"]["banner"]["shown"], false);
  EXPECT_EQ(state["ads"]["count"], 3);
  EXPECT_TRUE(state["texts"].contains("AdNetwork/Overlay"));

  // The overlay lasts 2 s and one frame has already passed, so 2.1 s takes it past its end.
  host.Wait(2.1);
  state = host.State();
  EXPECT_EQ(state["ads"]["overlay"], nullptr);
  EXPECT_FALSE(state["texts"].contains("AdNetwork/Overlay"));
  EXPECT_EQ(state["ads"]["counters"]["interstitialShows"], 1);
  EXPECT_TRUE(engine.log().Contains("HandleInterstitialClosed event received"));
}

TEST(AdServicesSetup, SameSeedSameFills) {
  auto run = [](std::uint32_t seed) {
    test::TempDir dir;
    Engine engine(EngineSettings{1, dir.path(), 3, nullptr});
    // Without the reset, static state left by the previous run could change the pattern.
    StaticState::ResetAll();
    AdSettingsResult parsed = ParseAdSettings(nullptr, {"fill_rate=0.5", "load_seconds=0.1", "show_seconds=0.1"}, seed);
    InstallAdServices(engine, engine.CreateObject("Services"), parsed.settings);
    std::string pattern;
    for (int i = 0; i < 24; ++i) {
      // 30 frames are 0.5 s, longer than 0.1 s of showing plus 0.1 s of loading, so each sample
      // sees a finished load.
      for (int f = 0; f < 30; ++f) engine.RunFrame(1.0 / 60);
      pattern += AdmobAds::instance->IsInterstitialAvailable() ? '1' : '0';
      // The call starts a new load whether or not an ad was ready, which gives every sample its
      // own draw.
      AdmobAds::instance->ShowInterstitial();
    }
    return pattern;
  };
  EXPECT_EQ(run(5), run(5));
  // A pattern of ones alone would also be equal across runs, so a '0' is needed to show that the
  // fill rate has an effect.
  EXPECT_NE(run(5).find('0'), std::string::npos);
}

}  // namespace
}  // namespace vg
