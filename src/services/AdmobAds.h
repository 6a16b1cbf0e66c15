// The ad adapter: wraps the advertising SDK with one banner, one interstitial and the
// shared rewarded video, loads them with plain requests and logs every notification. It
// decides nothing; the ad broker says when to show what.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdvertisingSdk.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class AdmobAds : public Component {
 public:
  static inline Ref<AdmobAds> instance;

  std::shared_ptr<BannerView> bannerView;
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
  std::string androidBanner = "ca-app-pub-0000000000000000/1000000001";
  std::string androidInterstitial = "ca-app-pub-0000000000000000/1000000002";
  std::string androidVideoAd = "ca-app-pub-0000000000000000/1000000003";
  std::string testDeviceId = "0123456789ABCDEF";  // named only by the rewarded-video request
  // The SDK on this device; none means every request is skipped.
  std::shared_ptr<AdvertisingSdk> sdk;

  void Awake() override;
  void Start() override;

  void RequestBanner();
  void RequestInterstitial();
  bool IsInterstitialAvailable() const;
  void ShowInterstitial();
  void ShowBanner();
  void HideBanner();
  void RequestVideoAd();
  bool IsVideoAvailable() const;
  void showVideoAd();

  // Banner notifications.
  void HandleAdLoaded(const AdEventArgs& args);
  void HandleAdFailedToLoad(const AdEventArgs& args);
  void HandleAdOpened(const AdEventArgs& args);
  void HandleAdClosed(const AdEventArgs& args);
  void HandleAdLeftApplication(const AdEventArgs& args);
  // Interstitial notifications.
  void HandleInterstitialLoaded(const AdEventArgs& args);
  void HandleInterstitialFailedToLoad(const AdEventArgs& args);
  void HandleInterstitialOpened(const AdEventArgs& args);
  void HandleInterstitialClosed(const AdEventArgs& args);
  void HandleInterstitialLeftApplication(const AdEventArgs& args);
  // Rewarded-video notifications.
  void HandleVideoAdLoaded(const AdEventArgs& args);
  void HandleVideoAdFailedToLoad(const AdEventArgs& args);
  void HandleVideoAdOpened(const AdEventArgs& args);
  void HandleVideoAdClosed(const AdEventArgs& args);
  void HandleVideoAdApplication(const AdEventArgs& args);
  void HandleRewardBasedVideoRewarded(const AdEventArgs& args);

 private:
  using Handler = void (AdmobAds::*)(const AdEventArgs&);
  // Handlers reach the adapter weakly: a notification after it is gone is dropped.
  AdEvent::Handler Bind(Handler handler);
};

}  // namespace vg
