// The pause screen: slowed time, muted sound, the interstitial rule and the three buttons.
#include "level/PauseMenuManager.h"

#include "level/HudMenuManager.h"
#include "level/LevelScenes.h"
#include "platform/engine/Engine.h"
#include "profile/MenuRequests.h"
#include "profile/PlayerDataController.h"
#include "profile/SceneNames.h"
#include "services/AdsManager.h"
#include "services/AnalyticsScript.h"

namespace vg {

namespace {

// Opening the screen slows time, mutes the sound and applies the advertisement rule; each button
// undoes the first two through RestoreTimeAndSound. Continue and Retry also show the loading
// overlay before they ask for a scene, while Resume just closes the screen.
void ShowLoading() {
  if (HudMenuManager* hud = HudMenuManager::instance.get(); hud && hud->loading) hud->loading->SetActive(true);
}

void Send(const char* name) {
  if (AnalyticsScript* analytics = AnalyticsScript::instance.get()) analytics->AddAnalyticsEvent(name, {});
}

}  // namespace

void PauseMenuManager::OnEnable() {
  engine().SetTimeScale(kPausedTimeScale);
  engine().SetGlobalVolume(0);
  // The first opening finds count 0 and raises it to 1. Later ones find 1 and leave it there, so
  // each of them calls showAd.
  if (count % 2 == 1) {
    showAd();
  } else {
    ++count;
  }
}

void PauseMenuManager::showAd() {
  if (AdsManager* broker = AdsManager::instance.get()) {
    broker->ShowPlacementAd();
    broker->RemoveBanner();
  }
}

void PauseMenuManager::RestoreTimeAndSound() {
  engine().SetTimeScale(1);
  const PlayerDataController* store = PlayerDataController::Instance.get();
  // The volume stays at 0 when the player has turned sound off or there is no profile store.
  if (store && store->playerData.isSoundOn) engine().SetGlobalVolume(1);
}

void PauseMenuManager::Resume() {
  gameObject().SetActive(false);
  RestoreTimeAndSound();
  Send("PauseResume");
}

void PauseMenuManager::Continue() {
  ShowLoading();
  RestoreTimeAndSound();
  MenuRequests::isGoToGrage = false;
  engine().LoadScene(kUISceneName);
  Send("PauseExit");
}

void PauseMenuManager::Retry() {
  ShowLoading();
  RestoreTimeAndSound();
  engine().LoadScene(EnvironmentSceneName(engine()));
  Send("PauseRetry");
}

}  // namespace vg
