// A full-screen advertisement of the advertising SDK: loaded once, shown at most once.
#pragma once

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace vg {

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  // Does nothing unless loaded.
  virtual void Show() = 0;
  virtual void Destroy() = 0;

  AdEvent OnAdLoaded;
  AdEvent OnAdFailedToLoad;
  AdEvent OnAdOpening;
  AdEvent OnAdClosed;
  AdEvent OnAdLeavingApplication;
};

}  // namespace vg
