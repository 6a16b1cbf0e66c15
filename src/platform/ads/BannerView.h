// A banner of the advertising SDK: loaded by request, shown or hidden on top of the game.
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace vg {

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;

  AdEvent OnAdLoaded;
  AdEvent OnAdFailedToLoad;
  AdEvent OnAdOpening;
  AdEvent OnAdClosed;
  AdEvent OnAdLeavingApplication;
};

}  // namespace vg
