// The advertising SDK's one shared rewarded-video object: every caller gets the same
// object, so handlers subscribed by earlier callers stay subscribed.
#pragma once

#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdRequest.h"

namespace vg {

class RewardBasedVideoAd {
 public:
  virtual ~RewardBasedVideoAd() = default;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Does nothing unless loaded.
  virtual void Show() = 0;

  AdEvent OnAdLoaded;
  AdEvent OnAdFailedToLoad;
  AdEvent OnAdOpening;
  AdEvent OnAdStarted;
  AdEvent OnAdClosed;
  AdEvent OnAdRewarded;  // Type and Amount carry the reward
  AdEvent OnAdLeavingApplication;
  AdEvent OnAdCompleted;
};

}  // namespace vg
