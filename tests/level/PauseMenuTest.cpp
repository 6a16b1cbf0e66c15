// The pause screen: slowed time and muted sound, the interstitial from the second pause of a
// scene on, the three buttons with their events, and time and sound put back when any scene
// load leaves the level.
#include <gtest/gtest.h>

#include "level/EndOfRunWorld.h"
#include "level/LevelExitRestorer.h"
#include "profile/MenuRequests.h"
#include "services/AdsManager.h"

namespace vg::test {
namespace {

TEST(PauseMenu, FirstPauseSlowsAndMutesLaterPausesAskForAnInterstitial) {
  EndOfRunWorld w(AdsWith({"video=fill"}));
  GameObject& screen = w.pause->gameObject();
  struct Step {
    int wantCount;
    int wantPlacementCalls;  // ShowPlacementAd calls so far
  };
  const Step steps[] = {{1, 0}, {1, 1}, {1, 2}};
  const int before = AdsManager::count;
  for (const Step& s : steps) {
    screen.SetActive(true);
    EXPECT_FLOAT_EQ(w.game.engine().timeScale(), 0.001f);
    EXPECT_EQ(w.game.engine().globalVolume(), 0.0f);
    EXPECT_EQ(w.pause->count, s.wantCount);
    EXPECT_EQ(AdsManager::count - before, s.wantPlacementCalls);
    w.pause->Resume();
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_FLOAT_EQ(w.game.engine().timeScale(), 1.0f);
  }
}

TEST(PauseMenu, ResumeRestoresTheVolumeOnlyWhenTheSoundIsOn) {
  for (bool soundOn : {true, false}) {
    EndOfRunWorld w;
    w.game.profile().isSoundOn = soundOn;
    w.pause->gameObject().SetActive(true);
    w.pause->Resume();
    EXPECT_EQ(w.game.engine().globalVolume(), soundOn ? 1.0f : 0.0f);
    EXPECT_EQ(w.game.analytics().events().back(), (AnalyticsEvent{kCustomService, "PauseResume", {}}));
  }
}

TEST(PauseMenu, ContinueAndRetryPutTimeBackAndLeave) {
  {
    EndOfRunWorld w;
    MenuRequests::isGoToGrage = true;
    w.pause->gameObject().SetActive(true);
    w.pause->Continue();
    EXPECT_FLOAT_EQ(w.game.engine().timeScale(), 1.0f);
    EXPECT_EQ(w.game.engine().globalVolume(), 1.0f);
    EXPECT_FALSE(MenuRequests::isGoToGrage);
    EXPECT_TRUE(w.hud->loading->activeSelf());
    EXPECT_EQ(w.game.analytics().events().back(), (AnalyticsEvent{kCustomService, "PauseExit", {}}));
    w.game.host().Frames(1);
    EXPECT_EQ(w.game.engine().activeSceneName(), "UIScene");
  }
  {
    EndOfRunWorld w;
    MConstants::CurrentLevelNumber = 18;  // a restart from here keeps the number as it is
    w.pause->gameObject().SetActive(true);
    w.pause->Retry();
    EXPECT_FLOAT_EQ(w.game.engine().timeScale(), 1.0f);
    EXPECT_EQ(MConstants::CurrentLevelNumber, 18);
    EXPECT_EQ(w.game.analytics().events().back(), (AnalyticsEvent{kCustomService, "PauseRetry", {}}));
  }
}

TEST(PauseMenu, LeavingTheLevelSceneWhilePausedPutsBackTimeAndTheSavedSound) {
  for (bool soundOn : {true, false}) {
    EndOfRunWorld w;
    w.game.profile().isSoundOn = soundOn;
    PlayerDataController::Instance->Save();  // the menus read the setting from the file
    w.game.engine().CreateObject("LevelExit").AddComponent<LevelExitRestorer>();
    w.pause->gameObject().SetActive(true);
    w.game.engine().LoadScene("UIScene");  // the back key's way out, which passes no button
    w.game.host().Frames(1);
    EXPECT_FLOAT_EQ(w.game.engine().timeScale(), 1.0f);
    EXPECT_EQ(w.game.engine().globalVolume(), soundOn ? 1.0f : 0.0f);
  }
}

}  // namespace
}  // namespace vg::test
