// Ad broker: placement policy, alternation and rewarded-video routing. Every call into
// the adapter or a receiver is skipped when it is missing.
#include "services/AdsManager.h"

#include "platform/engine/Engine.h"
#include "profile/PlayerDataController.h"
#include "services/AdmobAds.h"

namespace vg {

// Picks an ad source afresh on each request, from what is ready at that moment.
// isGamePlayAdReadyToShow and ShowPlacementAd test the same parity, but only the latter advances
// it, so the question has to come before the show. The menu calls pass the saved first-run flag
// first, while ShowResetAd ignores both rules. A rewarded video answers later through a callback,
// which HandleShowResult turns into a call on one receiver.
void AdsManager::Awake() { instance = this; }

void AdsManager::Start() {
  RemoveBanner();
  engine().DontDestroyOnLoad(gameObject());
  if (advertisement && advertisement->isSupported() && !advertisement->isInitialized())
    advertisement->Initialize(androidGameId, testMode);
  RequestBanner();
}

bool AdsManager::DefaultPlacementReady() const { return advertisement && advertisement->IsReady(); }

bool AdsManager::AdapterInterstitialLoaded() const {
  return AdmobAds::instance && AdmobAds::instance->IsInterstitialAvailable();
}

void AdsManager::RemoveBanner() {
  if (AdmobAds::instance && AdmobAds::instance->bannerView) AdmobAds::instance->bannerView->Hide();
}

void AdsManager::RequestBanner() {
  if (AdmobAds::instance && AdmobAds::instance->bannerView) AdmobAds::instance->bannerView->Show();
}

void AdsManager::ShowBanner() { RequestBanner(); }

void AdsManager::RequestInterstitial() {
  if (AdmobAds::instance && !AdmobAds::instance->IsInterstitialAvailable()) AdmobAds::instance->RequestInterstitial();
}

bool AdsManager::isAdReady() { return advertisement && advertisement->IsReady(Zone_ID); }

void AdsManager::ShowRewardedAdd() {
  ShowOptions options;
  // The result can come after the broker is destroyed; the Ref is tested first, so such a result
  // is dropped.
  options.resultCallback = [self = Ref<AdsManager>(this)](ShowResult result) {
    if (self) self->HandleShowResult(result);
  };
  if (isAdReady()) {
    advertisement->Show(Zone_ID, std::move(options));
  } else if (RewardedVideoReceiver* menu = MenuReceiver()) {
    menu->OnRewardedVideoUnavailable();
  }
}

void AdsManager::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      engine().log().Error("Video failed to show.");
      break;
    case ShowResult::Skipped:
      engine().log().Warning("Video was skipped.");
      break;
    case ShowResult::Finished:
      // The flag is read when the video ends, not when it starts, so it must keep its value while
      // the video plays.
      if (RewardedVideoReceiver* receiver = isUnLockLevel ? LevelReceiver() : MenuReceiver())
        receiver->OnRewardedVideoFinished();
      break;
  }
}

bool AdsManager::isGamePlayAdReadyToShow() {
  // With count at 2 the adapter fills in when the video service is not ready; at 3 only the
  // adapter is asked, so the answer can be false while the video service is ready.
  if (count % 2 == 0 && DefaultPlacementReady()) {
    engine().log().Info("Advertisement ------");
    return true;
  }
  if (AdapterInterstitialLoaded()) {
    engine().log().Info("AdmobAds ------");
    return true;
  }
  engine().log().Info("No Ads ------");
  return false;
}

void AdsManager::ShowPlacementAd() {
  if (count % 2 == 0 && DefaultPlacementReady())
    advertisement->Show();
  else
    showAdmob();
  // The turn passes even when nothing was shown: after 3 with no interstitial loaded, 4 tries the
  // video service again.
  ++count;
  RemoveBanner();
}

void AdsManager::showAdmob() {
  if (AdapterInterstitialLoaded()) AdmobAds::instance->interstitial->Show();
}

bool AdsManager::ConsumeFirstTime() {
  // Without a profile store there is nothing to read or save; treat it as a first run
  // so that no advertisement is shown on an unknown profile.
  if (!PlayerDataController::Instance) return true;
  PlayerDataSerializeable& profile = PlayerDataController::Instance->playerData;
  if (profile.isNotFirstTime) return false;
  profile.isNotFirstTime = true;
  PlayerDataController::Instance->Save();
  return true;
}

bool AdsManager::isMenuAdReadyToShow() {
  // Asking uses up the first run: on a new profile this answers false and saves the flag, so the
  // next check, here or in showChartBoostInterstial, goes on to the networks.
  if (ConsumeFirstTime()) return false;
  return DefaultPlacementReady() || AdapterInterstitialLoaded();
}

void AdsManager::showChartBoostInterstial() {
  if (ConsumeFirstTime()) return;
  if (DefaultPlacementReady())
    advertisement->Show();
  else if (AdmobAds::instance)
    AdmobAds::instance->ShowInterstitial();
}

bool AdsManager::ShowResetAd() {
  if (DefaultPlacementReady()) {
    advertisement->Show();
    return true;
  }
  if (AdapterInterstitialLoaded()) {
    AdmobAds::instance->ShowInterstitial();
    return true;
  }
  return false;
}

}  // namespace vg
