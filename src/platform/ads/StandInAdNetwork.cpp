// The stand-in networks: ad objects with their load states, the timed queue that delivers
// notifications on later ticks, the placements of the video service and the overlay.
#include "platform/ads/StandInAdNetwork.h"

#include <algorithm>

namespace vg {

// Imitates an advertising SDK and a video service on a clock that moves only in Tick(). A load
// draws its outcome at once and queues the result with After(); Tick() runs what is due and then
// closes an expired overlay. SDK ads and service placements share the queue, the settings, the
// counters and the single overlay, so one full-screen ad at most is open. Ad objects hold the
// network weakly and start no load or show once it is gone. Without ticks no load finishes and no
// ad closes.
const char* ToString(AdLoadState state) {
  switch (state) {
    case AdLoadState::Idle: return "idle";
    case AdLoadState::Loading: return "loading";
    case AdLoadState::Loaded: return "loaded";
    case AdLoadState::Failed: return "failed";
    case AdLoadState::Shown: return "shown";
  }
  // Reached only by a value outside the enumerators, for example one made by a cast.
  return "unknown";
}

// A banner. Visible while shown and loaded; the stand-in never refreshes it.
class StandInAdNetwork::Banner final : public BannerView, public std::enable_shared_from_this<Banner> {
 public:
  Banner(std::weak_ptr<StandInAdNetwork> network, std::string adUnitId)
      : network_(std::move(network)), adUnitId_(std::move(adUnitId)) {}

  void LoadAd(const AdRequest&) override {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    ++net->counters_.bannerLoads;
    state_ = AdLoadState::Loading;
    // Marks this load as the current one. After two quick loads the first result carries 1 and
    // finds 2, so it is dropped and only the second sets the state.
    const std::uint64_t generation = ++generation_;
    const bool fills = net->DrawFill(net->settings_.bannerFills);
    // The queued entry holds the banner weakly, so a banner its owner has dropped is neither kept
    // alive nor notified.
    net->After(net->settings_.loadSeconds,
               [self = weak_from_this(), generation, fills, message = net->settings_.failureMessage] {
                 auto b = self.lock();
                 if (!b || b->destroyed_ || b->generation_ != generation) return;
                 b->state_ = fills ? AdLoadState::Loaded : AdLoadState::Failed;
                 if (fills) b->OnAdLoaded.Raise();
                 else b->OnAdFailedToLoad.Raise({message, {}, 0});
               });
  }
  // Allowed before the load ends: the flag is kept, and the banner counts as visible once it is
  // loaded as well.
  void Show() override { shown_ = !destroyed_; }
  void Hide() override { shown_ = false; }
  // Final: later loads return at once, Show() leaves the flag false, and a result still in the
  // queue is ignored.
  void Destroy() override {
    destroyed_ = true;
    shown_ = false;
  }

  AdLoadState state_ = AdLoadState::Idle;
  bool shown_ = false;
  bool destroyed_ = false;

 private:
  std::weak_ptr<StandInAdNetwork> network_;
  std::string adUnitId_;
  std::uint64_t generation_ = 0;
};

// An interstitial: loads once, shows once through the overlay.
class StandInAdNetwork::Interstitial final : public InterstitialAd,
                                             public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(std::weak_ptr<StandInAdNetwork> network, std::string adUnitId)
      : network_(std::move(network)), adUnitId_(std::move(adUnitId)) {}

  void LoadAd(const AdRequest&) override {
    auto net = network_.lock();
    if (!net || destroyed_) return;
    ++net->counters_.interstitialLoads;
    state_ = AdLoadState::Loading;
    // Works as in the banner: a newer load outdates the queued result of an older one.
    const std::uint64_t generation = ++generation_;
    const bool fills = net->DrawFill(net->settings_.interstitialFills);
    net->After(net->settings_.loadSeconds,
               [self = weak_from_this(), generation, fills, message = net->settings_.failureMessage] {
                 auto i = self.lock();
                 if (!i || i->destroyed_ || i->generation_ != generation) return;
                 i->state_ = fills ? AdLoadState::Loaded : AdLoadState::Failed;
                 if (fills) i->OnAdLoaded.Raise();
                 else i->OnAdFailedToLoad.Raise({message, {}, 0});
               });
  }
  bool IsLoaded() const override { return state_ == AdLoadState::Loaded && !destroyed_; }
  void Show() override {
    auto net = network_.lock();
    if (!net || !IsLoaded()) return;
    // The overlay keeps the ad alive until it closes, even if its owner drops it.
    auto self = shared_from_this();
    const bool leaves = net->settings_.leavesApplication;
    // The close action runs from Tick() when the overlay expires, leaving the application first
    // and closing last. Destroy() does not cancel it, so an open ad still reports its end.
    if (!net->OpenOverlay({"interstitial", "sdk", adUnitId_, 0}, [self, leaves] {
          if (leaves) self->OnAdLeavingApplication.Raise();
          self->OnAdClosed.Raise();
        })) {
      ++net->counters_.refusedShows;
      return;
    }
    // No longer Loaded, so a second Show() does nothing until another load has filled.
    state_ = AdLoadState::Shown;
    ++net->counters_.interstitialShows;
    // Queued with no delay, so handlers run on a later delivery and not inside the caller's
    // Show().
    net->After(0, [self] { self->OnAdOpening.Raise(); });
  }
  void Destroy() override { destroyed_ = true; }

  AdLoadState state_ = AdLoadState::Idle;
  bool destroyed_ = false;

 private:
  std::weak_ptr<StandInAdNetwork> network_;
  std::string adUnitId_;
  std::uint64_t generation_ = 0;
};

// The SDK's shared rewarded video: ends as the settings say when its overlay closes.
class StandInAdNetwork::RewardedVideo final : public RewardBasedVideoAd,
                                              public std::enable_shared_from_this<RewardedVideo> {
 public:
  explicit RewardedVideo(std::weak_ptr<StandInAdNetwork> network) : network_(std::move(network)) {}

  void LoadAd(const AdRequest&, const std::string& adUnitId) override {
    auto net = network_.lock();
    if (!net) return;
    ++net->counters_.sdkVideoLoads;
    adUnitId_ = adUnitId;
    state_ = AdLoadState::Loading;
    const std::uint64_t generation = ++generation_;
    const bool fills = net->DrawFill(net->settings_.sdkVideoFills);
    net->After(net->settings_.loadSeconds,
               [self = weak_from_this(), generation, fills, message = net->settings_.failureMessage] {
                 auto v = self.lock();
                 // Only the generation is checked, as this object has no Destroy().
                 if (!v || v->generation_ != generation) return;
                 v->state_ = fills ? AdLoadState::Loaded : AdLoadState::Failed;
                 if (fills) v->OnAdLoaded.Raise();
                 else v->OnAdFailedToLoad.Raise({message, {}, 0});
               });
  }
  bool IsLoaded() const override { return state_ == AdLoadState::Loaded; }
  void Show() override {
    auto net = network_.lock();
    if (!net || !IsLoaded()) return;
    auto self = shared_from_this();
    if (!net->OpenOverlay({"rewarded", "sdk", adUnitId_, 0}, [self] { self->Close(); })) {
      ++net->counters_.refusedShows;
      return;
    }
    // Set only once the overlay is open; a refused show leaves the video loaded for another try.
    state_ = AdLoadState::Shown;
    ++net->counters_.sdkVideoShows;
    net->After(0, [self] {
      self->OnAdOpening.Raise();
      self->OnAdStarted.Raise();
    });
  }

  AdLoadState state_ = AdLoadState::Idle;

 private:
  // Raises completion and reward only for a finished video, and OnAdClosed last in every case, so
  // a handler of the closing already knows whether a reward came. state_ is left alone, so a load
  // requested while the video was open keeps its result.
  void Close() {
    auto net = network_.lock();
    if (!net) return;
    const ShowResult result = net->settings_.videoEnding;
    net->CountResult(result);
    if (result == ShowResult::Finished) {
      OnAdCompleted.Raise();
      OnAdRewarded.Raise({{}, "coins", 1});
    }
    if (net->settings_.leavesApplication) OnAdLeavingApplication.Raise();
    OnAdClosed.Raise();
  }

  std::weak_ptr<StandInAdNetwork> network_;
  std::string adUnitId_;
  std::uint64_t generation_ = 0;
};

StandInAdNetwork::StandInAdNetwork(StandInAdSettings settings)
    : settings_(std::move(settings)), random_(Random::Derived(settings_.seed, kRandomStream)) {}

// The network has to be owned by a shared_ptr: otherwise weak_from_this() is empty and the ad
// objects and queued loads find no network.
std::shared_ptr<StandInAdNetwork> StandInAdNetwork::Create(StandInAdSettings settings) {
  return std::shared_ptr<StandInAdNetwork>(new StandInAdNetwork(std::move(settings)));
}

std::shared_ptr<BannerView> StandInAdNetwork::CreateBannerView(const std::string& adUnitId, AdSize, AdPosition) {
  auto banner = std::make_shared<Banner>(weak_from_this(), adUnitId);
  // A weak reference to the newest banner, for the report; the caller owns it, and an older banner
  // works on unreported.
  banner_ = banner;
  return banner;
}

std::shared_ptr<InterstitialAd> StandInAdNetwork::CreateInterstitialAd(const std::string& adUnitId) {
  auto interstitial = std::make_shared<Interstitial>(weak_from_this(), adUnitId);
  interstitial_ = interstitial;
  return interstitial;
}

std::shared_ptr<RewardBasedVideoAd> StandInAdNetwork::RewardBasedVideo() {
  // Held strongly here, while the video points back weakly, so the two do not keep each other
  // alive.
  if (!rewardedVideo_) rewardedVideo_ = std::make_shared<RewardedVideo>(weak_from_this());
  return rewardedVideo_;
}

void StandInAdNetwork::Initialize(const std::string& gameId, bool testMode) {
  // The first call wins. On an unsupported platform initialized_ stays false, so IsReady() is
  // false and every show is answered as failed.
  if (!settings_.supported || initialized_) return;
  initialized_ = true;
  gameId_ = gameId;
  testMode_ = testMode;
  LoadPlacement(settings_.defaultPlacement);
  // The check skips the default placement if it is listed again, and repeated names; loading one
  // twice would outdate its first load and count it twice.
  for (const std::string& p : settings_.placements)
    if (!placements_.contains(p)) LoadPlacement(p);
}

bool StandInAdNetwork::IsReady(std::string_view placementId) const {
  if (!initialized_) return false;
  // An empty identifier means the default placement; an unknown one is simply not ready.
  const auto it = placements_.find(placementId.empty() ? std::string_view(settings_.defaultPlacement) : placementId);
  return it != placements_.end() && it->second.state == AdLoadState::Loaded;
}

void StandInAdNetwork::Show(std::string_view placementId) { ShowPlacement(placementId, nullptr); }

void StandInAdNetwork::Show(std::string_view placementId, ShowOptions options) {
  ShowPlacement(placementId, std::move(options.resultCallback));
}

void StandInAdNetwork::ShowPlacement(std::string_view placementId, std::function<void(ShowResult)> callback) {
  const std::string id = placementId.empty() ? settings_.defaultPlacement : std::string(placementId);
  const bool isDefault = id == settings_.defaultPlacement;
  // The overlay is tried only for a ready placement. It may still refuse because another ad is
  // open, and the placement then stays loaded.
  if (!IsReady(id) || !OpenOverlay({isDefault ? "video" : "rewarded", "service", id, 0}, {})) {
    // The service answers a show it cannot serve with a failure, never inside the call.
    ++counters_.refusedShows;
    CountResult(ShowResult::Failed);
    if (callback) After(0, [callback] { callback(ShowResult::Failed); });
    return;
  }
  placements_[id].state = AdLoadState::Shown;
  ++(isDefault ? counters_.videoShows : counters_.rewardedShows);
  // Assigned after OpenOverlay(), which has just stored the empty action passed to it and would
  // overwrite this one.
  onOverlayClosed_ = [weak = weak_from_this(), id, callback] {
    auto net = weak.lock();
    if (!net) return;
    const ShowResult result = net->settings_.videoEnding;
    net->CountResult(result);
    // The reload starts before the callback, so a callback that shows the same placement again
    // finds it loading and gets a failure.
    net->LoadPlacement(id);
    if (callback) callback(result);
  };
}

void StandInAdNetwork::LoadPlacement(const std::string& id) {
  Placement& p = placements_[id];
  p.state = AdLoadState::Loading;
  // A newer load of the same placement makes the queued result of an older one void.
  const std::uint64_t generation = ++p.generation;
  ++counters_.placementLoads;
  const bool fills = DrawFill(id == settings_.defaultPlacement ? settings_.videoFills : settings_.rewardedFills);
  After(settings_.loadSeconds, [weak = weak_from_this(), id, generation, fills] {
    auto net = weak.lock();
    if (!net) return;
    auto it = net->placements_.find(id);
    if (it == net->placements_.end() || it->second.generation != generation) return;
    // An unfilled load starts over and draws again, so with fills switched off it repeats every
    // loadSeconds and placementLoads keeps growing.
    if (fills) it->second.state = AdLoadState::Loaded;
    else net->LoadPlacement(id);  // the service keeps trying by itself
  });
}

void StandInAdNetwork::CountResult(ShowResult result) {
  switch (result) {
    case ShowResult::Finished: ++counters_.finished; break;
    case ShowResult::Skipped: ++counters_.skipped; break;
    case ShowResult::Failed: ++counters_.failed; break;
  }
}

bool StandInAdNetwork::DrawFill(bool kindFills) {
  // Rates of 0 and below or 1 and above are settled without a random draw. In between, a rate of
  // 0.25 fills on a draw of 0.2 but not on 0.25.
  if (!kindFills || settings_.fillRate <= 0) return false;
  if (settings_.fillRate >= 1) return true;
  return random_.Range(0.0f, 1.0f) < settings_.fillRate;
}

void StandInAdNetwork::After(double seconds, std::function<void()> run) {
  // The delay counts from the last tick's time: after a tick at 10.0, a delay of 0.5 is due at
  // 10.5. seq_ keeps entries with equal times in the order they were queued.
  queue_.push_back({now_ + seconds, seq_++, std::move(run)});
}

bool StandInAdNetwork::OpenOverlay(StandInAdOverlay overlay, std::function<void()> onClose) {
  if (overlay_) return false;
  // Replaces the 0 the callers pass: opened at 10 with showSeconds 5, the ad closes on the first
  // tick at 15 or later.
  overlay.closesAt = now_ + settings_.showSeconds;
  overlay_ = std::move(overlay);
  onOverlayClosed_ = std::move(onClose);
  return true;
}

void StandInAdNetwork::Tick(double now) {
  // An earlier time than the last one is ignored, so the clock never runs backwards.
  now_ = std::max(now_, now);
  // Entries queued during this tick get numbers from limit on and wait for the next one. Without
  // this, a zero-delay load that keeps failing would loop here forever.
  const std::uint64_t limit = seq_;  // what this tick delivers; the rest waits
  for (;;) {
    // Picks the earliest due entry, then the lowest number: at time 2, entries due at 1.5 (number
    // 4), 1.0 (5) and 1.0 (6) run as 5, 6, 4. The 1e-9 keeps rounding from delaying an entry by a
    // tick.
    auto next = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
      if (it->seq < limit && it->due <= now_ + 1e-9 &&
          (next == queue_.end() || it->due < next->due || (it->due == next->due && it->seq < next->seq)))
        next = it;
    if (next == queue_.end()) break;
    // Taken out before it runs, because it may add entries to the queue; the search then starts
    // afresh.
    std::function<void()> run = std::move(next->run);
    queue_.erase(next);
    run();
  }
  if (overlay_ && now_ + 1e-9 >= overlay_->closesAt) {
    // The action is moved out and the overlay cleared before it runs, so a handler may open the
    // next ad at once. Clearing afterwards would wipe that new ad.
    std::function<void()> close = std::move(onOverlayClosed_);
    onOverlayClosed_ = nullptr;
    overlay_.reset();
    if (close) close();
  }
}

// Tells only what the game asked for; the banner may still be loading or have failed.
bool StandInAdNetwork::bannerShown() const {
  auto b = banner_.lock();
  return b && b->shown_;
}

bool StandInAdNetwork::bannerLoaded() const {
  auto b = banner_.lock();
  return b && b->state_ == AdLoadState::Loaded;
}

bool StandInAdNetwork::interstitialLoaded() const {
  auto i = interstitial_.lock();
  return i && i->IsLoaded();
}

nlohmann::json StandInAdNetwork::Report() const {
  nlohmann::json r;
  if (overlay_)
    r["overlay"] = {{"kind", overlay_->kind},
                    {"network", overlay_->network},
                    {"placement", overlay_->placement},
                    {"remaining", std::max(0.0, overlay_->closesAt - now_)}};
  else
    r["overlay"] = nullptr;
  // Null once the game has dropped its banner, as only a weak reference is kept.
  if (auto b = banner_.lock())
    r["banner"] = {{"state", ToString(b->state_)}, {"shown", b->shown_}, {"visible", b->shown_ && b->state_ == AdLoadState::Loaded}};
  else
    r["banner"] = nullptr;
  if (auto i = interstitial_.lock())
    r["interstitial"] = {{"state", ToString(i->state_)}, {"loaded", i->IsLoaded()}};
  else
    r["interstitial"] = nullptr;
  r["sdkVideo"] = rewardedVideo_ ? nlohmann::json(ToString(rewardedVideo_->state_)) : nlohmann::json(nullptr);
  // Starts as an object because a default json value is null, so a service without placements
  // reports an empty object.
  nlohmann::json placements = nlohmann::json::object();
  for (const auto& [id, p] : placements_) placements[id] = ToString(p.state);
  r["service"] = {{"supported", settings_.supported},
                  {"initialized", initialized_},
                  {"gameId", gameId_},
                  {"testMode", testMode_},
                  {"videoReady", IsReady()},
                  {"placements", placements}};
  r["counters"] = {{"bannerLoads", counters_.bannerLoads},         {"interstitialLoads", counters_.interstitialLoads},
                   {"sdkVideoLoads", counters_.sdkVideoLoads},     {"placementLoads", counters_.placementLoads},
                   {"interstitialShows", counters_.interstitialShows}, {"sdkVideoShows", counters_.sdkVideoShows},
                   {"videoShows", counters_.videoShows},           {"rewardedShows", counters_.rewardedShows},
                   {"finished", counters_.finished},               {"skipped", counters_.skipped},
                   {"failed", counters_.failed},                   {"refusedShows", counters_.refusedShows}};
  return r;
}

}  // namespace vg
