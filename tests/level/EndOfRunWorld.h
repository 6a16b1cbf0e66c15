// A small level-scene stand-in for the end-of-run screens: the running game (menus, stores,
// services), plus a HUD, a results screen and a pause screen built by hand in the current
// scene, wired as a level scene wires them.
#pragma once

#include <string>
#include <vector>

#include "level/GameOverMenuManager.h"
#include "level/HudMenuManager.h"
#include "level/PauseMenuManager.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"
#include "profile/PlayerDataController.h"
#include "support/GameHarness.h"

namespace vg::test {

// The caller's settings go after the two short default times, for example load_seconds=0.1,
// show_seconds=0.5, video=nofill.
inline HostOptions AdsWith(std::vector<std::string> settings) {
  HostOptions o;
  o.ads = {"load_seconds=0.1", "show_seconds=0.5"};
  o.ads.insert(o.ads.end(), settings.begin(), settings.end());
  return o;
}
inline HostOptions NoInterstitials() { return AdsWith({"video=nofill", "interstitial=nofill"}); }

// The engine inside game owns the objects built here; hud, results and pause only point at them,
// so they must not be used once game is gone.
struct EndOfRunWorld {
  explicit EndOfRunWorld(HostOptions options = NoInterstitials()) : game(std::move(options)) {
    // Longer than the 0.1 s load time that AdsWith sets. Options with slower loading would need a
    // longer wait.
    game.host().Wait(0.5);  // the networks settle
    Engine& e = game.engine();
    GameObject& hudObject = e.CreateObject("HUD");
    hud = &hudObject.AddComponent<HudMenuManager>();
    hud->loading = &Child(hudObject, "loading", false);
    hud->LapCompleteGo = &Child(hudObject, "LapComplete", true);
    hud->AddGold = &Child(hudObject, "AddGold", false);

    GameObject& resultsObject = e.CreateObject("GameOver");
    // The whole screen stays off until EndRun switches it on.
    resultsObject.SetActive(false);
    results = &resultsObject.AddComponent<GameOverMenuManager>();
    // The panels start hidden one by one, so a panel found active later was switched on by the
    // code under test. The text objects below are active themselves and appear together with their
    // parent.
    results->SkipUI = &Child(resultsObject, "SkipUI", false);
    results->skipButton = &Child(resultsObject, "SkipButton", false);
    results->CompleteUI = &Child(resultsObject, "CompleteUI", false);
    results->FailUI = &Child(resultsObject, "FailUI", false);
    results->RateUsUI = &Child(resultsObject, "RateUsUI", false);
    results->winImage = &Child(resultsObject, "WinImage", false);
    results->loseImage = &Child(resultsObject, "LoseImage", false);
    results->GameOverMenu = &Child(resultsObject, "GameOverMenu", false);
    results->ViewAdvertisment = &Child(resultsObject, "ViewAdvertisment", false);
    results->goldReward = &Child(resultsObject, "GoldReward", true).AddComponent<Text>();
    results->cashReward = &Child(resultsObject, "CashReward", true).AddComponent<Text>();
    results->reasonToFail = &Child(resultsObject, "Reason", true).AddComponent<Text>();
    // Gives the HUD its link to the results screen, so code that opens the results through the HUD
    // reaches this same object.
    hud->gameOverMenu = &resultsObject;

    GameObject& pauseObject = e.CreateObject("Pause");
    pauseObject.SetActive(false);
    pause = &pauseObject.AddComponent<PauseMenuManager>();
    game.Record();
  }

  // The active flag is the child's own: an active child of an inactive parent is still not
  // visible. The engine keeps the object, and the caller gets only a reference.
  static GameObject& Child(GameObject& parent, const std::string& name, bool active) {
    GameObject& o = parent.engine().CreateObject(name, &parent);
    o.SetActive(active);
    return o;
  }

  // Ends a run as the level Parts do: the outcome flags, then the results screen.
  void EndRun(bool win, int level, MConstants::GAME_MODES mode = MConstants::GAME_MODES::LEVEL) {
    // The outcome flags have to be in place before the results object is activated, since the
    // screen may read them as soon as it comes on.
    MConstants::isPlayerWin = win;
    MConstants::CurrentLevelNumber = level;
    MConstants::CurrentGameMode = mode;
    // Taken before the activation, so saves made while the screen opens are counted by
    // SavesSinceEnd.
    saveCountBefore = PlayerDataController::Instance->saveCount;
    results->gameObject().SetActive(true);
  }
  // Looks only at the object's own flag, not at its parents', so a child can count as shown while
  // its screen is off. An unset reference counts as not shown.
  bool Shown(const Ref<GameObject>& o) const { return o && o->activeSelf(); }
  // Before the first EndRun the baseline is 0, so this gives the full save count. Each further
  // EndRun starts the count again.
  std::int64_t SavesSinceEnd() const { return PlayerDataController::Instance->saveCount - saveCountBefore; }

  // Declared first, so it is built before the constructor body uses it.
  GameHarness game;
  HudMenuManager* hud = nullptr;
  GameOverMenuManager* results = nullptr;
  PauseMenuManager* pause = nullptr;
  std::int64_t saveCountBefore = 0;
};

}  // namespace vg::test
