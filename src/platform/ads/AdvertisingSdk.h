// The advertising SDK: makes banners and interstitials for ad unit identifiers and hands
// out its shared rewarded-video object. Notifications arrive on the main thread.
#pragma once

#include <memory>
#include <string>

#include "platform/ads/AdRequest.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/InterstitialAd.h"
#include "platform/ads/RewardBasedVideoAd.h"

namespace vg {

class AdvertisingSdk {
 public:
  virtual ~AdvertisingSdk() = default;
  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

}  // namespace vg
