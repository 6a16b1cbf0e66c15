// Stand-in for both ad networks (the advertising SDK and the video-advertising service) on
// a machine without them. Loads complete asynchronously, in real time, when Tick is called
// (once per frame by AdNetworkDriver); fill, timing and video endings follow the settings,
// and the fill rate draws from the network's own seeded generator so runs replay. Showing
// an interstitial or a video opens the one overlay, which closes by itself after
// showSeconds; only then do the closing notifications and the show result arrive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ads/AdvertisingSdk.h"
#include "platform/ads/StandInAdSettings.h"
#include "platform/ads/VideoAdService.h"
#include "platform/engine/Random.h"

namespace vg {

enum class AdLoadState { Idle, Loading, Loaded, Failed, Shown };

const char* ToString(AdLoadState state);

struct StandInAdOverlay {
  std::string kind;       // "interstitial", "video" (default placement) or "rewarded"
  std::string network;    // "sdk" or "service"
  std::string placement;  // ad unit identifier or placement name
  double closesAt = 0;    // network time
};

struct StandInAdCounters {
  int bannerLoads = 0;
  int interstitialLoads = 0;
  int sdkVideoLoads = 0;
  int placementLoads = 0;
  int interstitialShows = 0;
  int sdkVideoShows = 0;
  int videoShows = 0;     // default placement
  int rewardedShows = 0;  // named placements
  int finished = 0;
  int skipped = 0;
  int failed = 0;
  int refusedShows = 0;   // asked while another overlay was open, or not ready
};

class StandInAdNetwork final : public AdvertisingSdk,
                               public VideoAdService,
                               public std::enable_shared_from_this<StandInAdNetwork> {
 public:
  // The fill draws come from a stream derived from the seed under this name, the one
  // Engine::DeriveRandomStream gives for it: they neither shift nor mirror the game's draws.
  static constexpr std::string_view kRandomStream = "ads";
  static std::shared_ptr<StandInAdNetwork> Create(StandInAdSettings settings);

  // Later loads and shows follow changed settings; the generator keeps its sequence.
  StandInAdSettings& settings() { return settings_; }
  const StandInAdSettings& settings() const { return settings_; }

  // The advertising SDK.
  std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
  std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

  // The video-advertising service.
  bool isSupported() const override { return settings_.supported; }
  bool isInitialized() const override { return initialized_; }
  void Initialize(const std::string& gameId, bool testMode) override;
  bool IsReady(std::string_view placementId = {}) const override;
  void Show(std::string_view placementId = {}) override;
  void Show(std::string_view placementId, ShowOptions options) override;

  // Advances to real time `now` (seconds): delivers due notifications, then closes the
  // overlay when its time is up. Work queued meanwhile waits for the next Tick.
  void Tick(double now);
  double now() const { return now_; }

  const std::optional<StandInAdOverlay>& overlay() const { return overlay_; }
  const StandInAdCounters& counters() const { return counters_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  // The most recent banner and interstitial, null once dropped by their owner.
  bool bannerExists() const { return !banner_.expired(); }
  bool bannerShown() const;
  bool bannerLoaded() const;
  bool interstitialLoaded() const;
  // For the host's state report.
  nlohmann::json Report() const;

 private:
  class Banner;
  class Interstitial;
  class RewardedVideo;
  struct Placement {
    AdLoadState state = AdLoadState::Idle;
    std::uint64_t generation = 0;
  };
  struct Scheduled {
    double due;
    std::uint64_t seq;
    std::function<void()> run;
  };

  explicit StandInAdNetwork(StandInAdSettings settings);
  void After(double seconds, std::function<void()> run);
  bool DrawFill(bool kindFills);
  // Opens the overlay unless one is open; onClose runs when it closes.
  bool OpenOverlay(StandInAdOverlay overlay, std::function<void()> onClose);
  void LoadPlacement(const std::string& id);
  void ShowPlacement(std::string_view placementId, std::function<void(ShowResult)> callback);
  void CountResult(ShowResult result);

  StandInAdSettings settings_;
  Random random_;
  double now_ = 0;
  std::uint64_t seq_ = 0;
  std::vector<Scheduled> queue_;
  std::optional<StandInAdOverlay> overlay_;
  std::function<void()> onOverlayClosed_;
  StandInAdCounters counters_;

  std::weak_ptr<Banner> banner_;
  std::weak_ptr<Interstitial> interstitial_;
  std::shared_ptr<RewardedVideo> rewardedVideo_;

  bool initialized_ = false;
  std::string gameId_;
  bool testMode_ = false;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace vg
