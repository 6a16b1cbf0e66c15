// The ad broker: the one place that decides which advertisement is shown, from which
// network, and what a watched rewarded video grants. Gameplay interstitials alternate
// between the video service and the adapter; the menu interstitial goes to the video
// service first; a finished rewarded video goes to the registered level receiver (a level
// unlock) or menu receiver (the coin reward, and the notice that no video was ready).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/ads/VideoAdService.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"
#include "services/RewardedVideoReceiver.h"

namespace vg {

class AdsManager : public Component {
 public:
  static inline Ref<AdsManager> instance;
  static inline std::string Zone_ID = "rewardedVideo";
  // Parity picks the first network for gameplay interstitials (even: video service).
  static inline std::int32_t count = 2;
  // What the next finished rewarded video grants: true the next level, false coins.
  static inline bool isUnLockLevel = false;

  // A receiver is a component; it is dropped when destroyed. Registration order does not
  // matter: the broker looks receivers up when a video ends.
  template <class T>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<RewardedVideoReceiver, T>
  static void RegisterMenuReceiver(T& receiver) {
    menuReceiverOwner_ = receiver;
    menuReceiver_ = &receiver;
  }
  template <class T>
    requires std::is_base_of_v<Component, T> && std::is_base_of_v<RewardedVideoReceiver, T>
  static void RegisterLevelReceiver(T& receiver) {
    levelReceiverOwner_ = receiver;
    levelReceiver_ = &receiver;
  }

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
    menuReceiverOwner_ = nullptr;
    menuReceiver_ = nullptr;
    levelReceiverOwner_ = nullptr;
    levelReceiver_ = nullptr;
  }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);

 private:
  // The receiver counts only while its component (the owner) lives.
  static inline Ref<Component> menuReceiverOwner_;
  static inline RewardedVideoReceiver* menuReceiver_ = nullptr;
  static inline Ref<Component> levelReceiverOwner_;
  static inline RewardedVideoReceiver* levelReceiver_ = nullptr;
  static RewardedVideoReceiver* MenuReceiver() { return menuReceiverOwner_ ? menuReceiver_ : nullptr; }
  static RewardedVideoReceiver* LevelReceiver() { return levelReceiverOwner_ ? levelReceiver_ : nullptr; }

  bool DefaultPlacementReady() const;
  bool AdapterInterstitialLoaded() const;
  // The first-run rule: true (and the flag set and saved) when this is the first check.
  bool ConsumeFirstTime();
};

}  // namespace vg
