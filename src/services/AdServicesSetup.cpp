// Start-up of the advertising services. The adapter is created before the broker, so the
// broker's first banner calls reach it; both start on the first frame after the fields
// below are in place.
#include "services/AdServicesSetup.h"

#include "platform/ads/AdNetworkDriver.h"
#include "platform/engine/StaticState.h"
#include "services/AdmobAds.h"
#include "services/AdsManager.h"

namespace vg {
namespace {

// Process-wide, like the services themselves: the checked settings and the networks of
// the running game (owned by their driver, so they end with its engine).
AdSettings& ConfiguredSettings() {
  static AdSettings settings;
  return settings;
}
std::weak_ptr<StandInAdNetwork>& RunningNetwork() {
  static std::weak_ptr<StandInAdNetwork> network;
  return network;
}
const bool registered = StaticState::Register([] {
  ConfiguredSettings() = AdSettings{};
  RunningNetwork().reset();
});

}  // namespace

std::string ConfigureAdServices(const GameContent& content, const std::vector<std::string>& overrides,
                                std::uint32_t seed) {
  AdSettingsResult parsed = ParseAdSettings(content.ads, overrides, seed);
  if (!parsed.error.empty()) return parsed.error;
  ConfiguredSettings() = std::move(parsed.settings);
  return {};
}

void InstallAdServices(Engine& engine, GameObject& services) {
  InstallAdServices(engine, services, ConfiguredSettings());
}

std::shared_ptr<StandInAdNetwork> InstallAdServices(Engine& engine, GameObject& services, const AdSettings& settings) {
  auto network = StandInAdNetwork::Create(settings.network);
  AdNetworkDriver::Install(engine, network);
  RunningNetwork() = network;

  auto& adapter = engine.CreateObject("AdmobAds", &services).AddComponent<AdmobAds>();
  adapter.sdk = network;
  adapter.androidBanner = settings.bannerUnitId;
  adapter.androidInterstitial = settings.interstitialUnitId;
  adapter.androidVideoAd = settings.videoUnitId;
  adapter.testDeviceId = settings.testDevice;

  auto& broker = engine.CreateObject("AdsManager", &services).AddComponent<AdsManager>();
  broker.advertisement = network;
  broker.androidGameId = settings.gameId;
  broker.testMode = settings.testMode;
  return network;
}

void WriteAdsState(nlohmann::json& state) {
  const std::shared_ptr<StandInAdNetwork> network = RunningNetwork().lock();
  nlohmann::json ads = network ? network->Report() : nlohmann::json::object();
  ads["adapter"] = static_cast<bool>(AdmobAds::instance);
  ads["broker"] = static_cast<bool>(AdsManager::instance);
  ads["bannerShown"] = network && network->bannerShown();
  ads["interstitialLoaded"] = AdmobAds::instance && AdmobAds::instance->IsInterstitialAvailable();
  ads["videoReady"] = network && network->IsReady();
  ads["rewardedReady"] = network && network->IsReady(AdsManager::Zone_ID);
  ads["count"] = AdsManager::count;
  ads["isUnLockLevel"] = AdsManager::isUnLockLevel;
  state["ads"] = std::move(ads);
}

}  // namespace vg
