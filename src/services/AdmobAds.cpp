// The ad adapter's requests and log handlers. The interstitial is replaced after every
// show attempt so that a fresh one is always loading; the banner is loaded once.
#include "services/AdmobAds.h"

#include "platform/engine/Engine.h"

namespace vg {

// Requests banner, interstitial and rewarded video ads from `sdk`, shows them on demand and logs
// their events. Start requests the banner and the interstitial, while the video waits for a call
// to RequestVideoAd. Each request obtains the ad object, subscribes the handlers through Bind and
// only then loads, so that no event of the load is missed. Without an `sdk` the requests return
// early, the ad references stay empty, and the show and hide calls check for that.
void AdmobAds::Awake() {
  instance = this;
  engine().DontDestroyOnLoad(gameObject());
}

// The banner is requested before it is shown, since ShowBanner does nothing without a view. `sdk`
// and the unit identifiers must be set by now; InstallAdServices assigns them right after adding
// the component.
void AdmobAds::Start() {
  RequestBanner();
  RequestInterstitial();
  ShowBanner();
}

// Wraps a member function in a handler holding a Ref instead of a bare `this`: an event that
// arrives once the component is gone finds the Ref empty and is dropped. The `->*` operator is
// applied to the raw pointer from `get()`.
AdEvent::Handler AdmobAds::Bind(Handler handler) {
  return [self = Ref<AdmobAds>(this), handler](const AdEventArgs& args) {
    if (self) (self.get()->*handler)(args);
  };
}

void AdmobAds::RequestBanner() {
  if (!sdk) return;
  bannerView = sdk->CreateBannerView(androidBanner, AdSize::Banner, AdPosition::Top);
  bannerView->OnAdLoaded += Bind(&AdmobAds::HandleAdLoaded);
  bannerView->OnAdFailedToLoad += Bind(&AdmobAds::HandleAdFailedToLoad);
  bannerView->OnAdOpening += Bind(&AdmobAds::HandleAdOpened);
  bannerView->OnAdClosed += Bind(&AdmobAds::HandleAdClosed);
  bannerView->OnAdLeavingApplication += Bind(&AdmobAds::HandleAdLeftApplication);
  bannerView->LoadAd(AdRequest{});
}

// After this call `interstitial` is the new ad, so IsInterstitialAvailable answers for that one
// and not for an ad still on screen.
void AdmobAds::RequestInterstitial() {
  if (!sdk) return;
  // The previous interstitial is only dropped: the SDK keeps one alive while it is on
  // screen, and abandons the load of one nobody holds any more.
  interstitial = sdk->CreateInterstitialAd(androidInterstitial);
  interstitial->OnAdLoaded += Bind(&AdmobAds::HandleInterstitialLoaded);
  interstitial->OnAdFailedToLoad += Bind(&AdmobAds::HandleInterstitialFailedToLoad);
  interstitial->OnAdOpening += Bind(&AdmobAds::HandleInterstitialOpened);
  interstitial->OnAdClosed += Bind(&AdmobAds::HandleInterstitialClosed);
  interstitial->OnAdLeavingApplication += Bind(&AdmobAds::HandleInterstitialLeftApplication);
  interstitial->LoadAd(AdRequest{});
}

bool AdmobAds::IsInterstitialAvailable() const { return interstitial && interstitial->IsLoaded(); }

// Makes a single attempt: if nothing is loaded, the call is logged and not repeated later. A new
// request follows in both cases, so a call made during a load gives that load up for a fresh one.
// IsInterstitialAvailable lets a caller ask first without this effect.
void AdmobAds::ShowInterstitial() {
  if (IsInterstitialAvailable())
    interstitial->Show();
  else
    engine().log().Info("Interstitial is not ready yet.");
  RequestInterstitial();
}

// Needs only the view, not a finished load: Start calls this right after the request.
void AdmobAds::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdmobAds::HideBanner() {
  if (bannerView) bannerView->Hide();
}

void AdmobAds::RequestVideoAd() {
  if (!sdk) return;
  rewardBasedVideo = sdk->RewardBasedVideo();
  // The object is shared: every call adds another set of handlers to it.
  rewardBasedVideo->OnAdLoaded += Bind(&AdmobAds::HandleVideoAdLoaded);
  rewardBasedVideo->OnAdFailedToLoad += Bind(&AdmobAds::HandleVideoAdFailedToLoad);
  rewardBasedVideo->OnAdOpening += Bind(&AdmobAds::HandleVideoAdOpened);
  rewardBasedVideo->OnAdClosed += Bind(&AdmobAds::HandleVideoAdClosed);
  rewardBasedVideo->OnAdLeavingApplication += Bind(&AdmobAds::HandleVideoAdApplication);
  rewardBasedVideo->OnAdRewarded += Bind(&AdmobAds::HandleRewardBasedVideoRewarded);
  // Unlike the banner and interstitial, the video gets its unit identifier at load time, and its
  // request names the test device. Both fields are therefore read anew on each call.
  AdRequest request;
  request.testDevices.push_back(testDeviceId);
  rewardBasedVideo->LoadAd(request, androidVideoAd);
}

bool AdmobAds::IsVideoAvailable() const { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

// Does not check that the video has loaded; IsVideoAvailable is there for that. Nor does it
// request the next one, as ShowInterstitial does, so another video takes another RequestVideoAd.
void AdmobAds::showVideoAd() {
  if (rewardBasedVideo) rewardBasedVideo->Show();
}

// The handlers from here on only write to the log and change no state of the adapter.
void AdmobAds::HandleAdLoaded(const AdEventArgs&) { engine().log().Info("HandleAdLoaded event received."); }
void AdmobAds::HandleAdFailedToLoad(const AdEventArgs& args) {
  engine().log().Info("HandleFailedToReceiveAd event received with message: " + args.Message);
}
void AdmobAds::HandleAdOpened(const AdEventArgs&) { engine().log().Info("HandleAdOpened event received"); }
void AdmobAds::HandleAdClosed(const AdEventArgs&) { engine().log().Info("HandleAdClosed event received"); }
void AdmobAds::HandleAdLeftApplication(const AdEventArgs&) {
  engine().log().Info("HandleAdLeftApplication event received");
}

void AdmobAds::HandleInterstitialLoaded(const AdEventArgs&) {
  engine().log().Info("HandleInterstitialLoaded event received.");
}
// No retry starts here: within this class the next request comes from the next ShowInterstitial.
void AdmobAds::HandleInterstitialFailedToLoad(const AdEventArgs& args) {
  engine().log().Info("HandleInterstitialFailedToLoad event received with message: " + args.Message);
}
void AdmobAds::HandleInterstitialOpened(const AdEventArgs&) {
  engine().log().Info("HandleInterstitialOpened event received");
}
void AdmobAds::HandleInterstitialClosed(const AdEventArgs&) {
  engine().log().Info("HandleInterstitialClosed event received");
}
void AdmobAds::HandleInterstitialLeftApplication(const AdEventArgs&) {
  engine().log().Info("HandleInterstitialLeftApplication event received");
}

void AdmobAds::HandleVideoAdLoaded(const AdEventArgs&) { engine().log().Info("HandleVideoAdLoaded event received."); }
void AdmobAds::HandleVideoAdFailedToLoad(const AdEventArgs& args) {
  engine().log().Info("HandleVideoAdFailedToLoad event received with message: " + args.Message);
}
void AdmobAds::HandleVideoAdOpened(const AdEventArgs&) { engine().log().Info("HandleVideoAdOpened event received"); }
void AdmobAds::HandleVideoAdClosed(const AdEventArgs&) { engine().log().Info("HandleVideoAdClosed event received"); }
void AdmobAds::HandleVideoAdApplication(const AdEventArgs&) {
  engine().log().Info("HandleVideoAdApplication event received");
}
// Nothing is granted to the player here, so a reward must not be made to depend on this handler as
// it stands.
void AdmobAds::HandleRewardBasedVideoRewarded(const AdEventArgs&) { engine().log().Info("User rewarded with: "); }

}  // namespace vg
