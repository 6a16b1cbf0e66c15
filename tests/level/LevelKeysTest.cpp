// The keys that stand for on-screen driving controls in the level scene: P pauses a run in
// progress, and once the results (or the pause screen) cover the controls, neither P nor R
// reaches them, as a finger could not.
#include <gtest/gtest.h>

#include "level/HudMenuManager.h"
#include "level/LevelVehicleSpawner.h"
#include "level/PauseMenuManager.h"
#include "platform/engine/Input.h"
#include "platform/vehicle/MobileControls.h"
#include "profile/MConstants.h"
#include "support/GameHarness.h"

namespace vg::test {
namespace {

struct LevelKeys {
  LevelKeys() : game(Options()) { game.host().Wait(4.5); }  // past the countdown
  static HostOptions Options() {
    HostOptions o;
    o.runEnvironment = 1;
    o.runLevel = 1;
    return o;
  }
  void Press(KeyCode key) {
    game.engine().input().PressKey(key);
    game.host().Frames(2);
  }
  bool Paused() { return LevelVehicleSpawner::instance->PauseMenu->activeInHierarchy(); }
  int Resets() { return game.engine().FindObjectOfType<MobileControls>()->resetPresses; }
  GameHarness game;
};

TEST(LevelKeys, PPausesARunButNeitherPNorRReachesControlsUnderTheResults) {
  {
    LevelKeys k;
    k.Press(KeyCode::P);
    EXPECT_TRUE(k.Paused());
    const int resets = k.Resets();
    k.Press(KeyCode::R);  // the pause screen covers the controls
    EXPECT_EQ(k.Resets(), resets);
  }
  {
    LevelKeys k;
    MConstants::isPlayerWin = true;
    HudMenuManager::instance->GameOver();
    k.game.host().Frames(1);
    const int resets = k.Resets();
    k.Press(KeyCode::P);
    k.Press(KeyCode::R);
    EXPECT_FALSE(k.Paused());
    EXPECT_EQ(k.Resets(), resets);
  }
}

}  // namespace
}  // namespace vg::test
