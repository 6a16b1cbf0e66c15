// The ad broker: the one place that decides which advertisement is shown, from which
// network, and what a watched rewarded video grants. Gameplay interstitials alternate
// between the video service and the adapter; the menu interstitial goes to the video
// service first; rewarded videos unlock a level or open the coin reward popup.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/VideoAdService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class AdsManager : public Component {
 public:
  static inline Ref<AdsManager> instance;
  static inline std::string Zone_ID = "rewardedVideo";
  // Parity picks the first network for gameplay interstitials (even: video service).
  static inline std::int32_t count = 2;
  // What the next finished rewarded video grants: true the next level, false coins.
  static inline bool isUnLockLevel = false;

  std::string androidGameId = "4718342";
  bool testMode = false;
  // The video service on this device; none means nothing is ever ready.
  std::shared_ptr<VideoAdService> advertisement;

  void Awake() override;
  void Start() override;

  void RemoveBanner();
  void RequestBanner();
  void ShowBanner();
  void RequestInterstitial();
  bool isAdReady();
  void ShowRewardedAdd();
  void HandleShowResult(ShowResult result);
  bool isGamePlayAdReadyToShow();
  void ShowPlacementAd();
  void showAdmob();
  bool isMenuAdReadyToShow();
  void showChartBoostInterstial();
  bool ShowResetAd();

  // Static state lives for the process; tests start from the initial values.
  static void ResetStaticStateForTests() {
    Zone_ID = "rewardedVideo";
    count = 2;
    isUnLockLevel = false;
  }

 private:
  bool DefaultPlacementReady() const;
  bool AdapterInterstitialLoaded() const;
  // The first-run rule: true (and the flag set and saved) when this is the first check.
  bool ConsumeFirstTime();
};

}  // namespace vg
