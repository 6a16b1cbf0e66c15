// Free-drive coins: the pickup effect above the coin for a second, the coin gone, one credit
// of 10 gold per pickup (two quick pickups give two), each credit saved so that leaving free
// drive keeps it, and only the player's collider collects.
#include <gtest/gtest.h>

#include "level/CoinAddedIndicator.h"
#include "level/CoinCollector.h"
#include "level/EndOfRunWorld.h"
#include "level/LevelsManager.h"
#include "platform/engine/Collider.h"
#include "profile/ProfileCodec.h"

namespace vg::test {
namespace {

// Adds to the end-of-run world what a pickup touches: a levels manager with its effect object, the
// credit indicator on the HUD's AddGold object, and two colliders to tell apart. The base is built
// first, so game and hud are ready when this constructor uses them.
struct CoinWorld : EndOfRunWorld {
  CoinWorld() {
    Engine& e = game.engine();
    GameObject& levelsObject = e.CreateObject("Levels");
    levels = &levelsObject.AddComponent<LevelsManager>();
    // Starts hidden, so finding it active later proves that a pickup showed it.
    levels->coinAnim = &Child(levelsObject, "CoinAnim", false);
    indicator = &hud->AddGold->AddComponent<CoinAddedIndicator>();
    GameObject& car = e.CreateObject("Car");
    // The tag sits on the object, not on the collider. Apart from the names, it is all that sets
    // this car apart from the other one below.
    car.tag = "PlayerCollider";
    playerCollider = &car.AddComponent<Collider>();
    GameObject& other = e.CreateObject("Other");
    other.tag = "AICarCollider";
    otherCollider = &other.AddComponent<Collider>();
  }
  GameObject& Coin(Vector3 at) {
    GameObject& coin = game.engine().CreateObject("Coin");
    coin.SetPosition(at);
    coin.AddComponent<CoinCollector>();
    return coin;
  }
  // The trigger event is sent directly, with no driving or overlap, so a coin's position matters
  // only for where the effect appears.
  void Enter(GameObject& coin, Collider& by) { game.engine().SendTrigger(TriggerPhase::Enter, coin, by); }
  // Reads the saved file instead of the live profile, so gold credited only in memory does not
  // pass. If decoding fails it records the failure and returns -1, which matches no expected
  // amount and avoids using a missing profile.
  int SavedGold() {
    auto decoded = ProfileCodec::decode(ReadBytes(game.dir() / "GameState.Gd"));
    EXPECT_TRUE(decoded.profile) << decoded.error;
    return decoded.profile ? decoded.profile->PlayerGold : -1;
  }

  LevelsManager* levels = nullptr;
  CoinAddedIndicator* indicator = nullptr;
  Collider* playerCollider = nullptr;
  Collider* otherCollider = nullptr;
};

TEST(CoinPickup, OneCoinShowsTheEffectAboveItRemovesItAndCreditsTenSaved) {
  CoinWorld w;
  const int gold = w.game.profile().PlayerGold;
  GameObject& coin = w.Coin({4, 2, 9});
  w.Enter(coin, *w.playerCollider);
  EXPECT_FALSE(coin.activeSelf());
  EXPECT_TRUE(w.hud->AddGold->activeSelf());
  EXPECT_TRUE(w.levels->coinAnim->activeSelf());
  // One unit above the coin: its height of 2 becomes 3, while x and z stay the same.
  EXPECT_EQ(w.levels->coinAnim->position(), (Vector3{4, 3, 9}));
  // Long enough for the credit to land and the indicator to close, yet short of the effect's full
  // second, so the two endings are checked apart.
  w.game.host().Wait(0.6);
  EXPECT_EQ(w.game.profile().PlayerGold, gold + 10);
  EXPECT_FALSE(w.hud->AddGold->activeSelf());
  EXPECT_EQ(w.SavedGold(), gold + 10);
  EXPECT_TRUE(w.levels->coinAnim->activeSelf());
  // Now 1.1 s after the pickup, just past the effect's second.
  w.game.host().Wait(0.5);
  EXPECT_FALSE(w.levels->coinAnim->activeSelf());
}

// The second pickup moves the effect to its own coin but does not extend it.
TEST(CoinPickup, TwoQuickPickupsGiveTwoCreditsAndTheEffectEndsASecondAfterTheFirst) {
  CoinWorld w;
  const int gold = w.game.profile().PlayerGold;
  GameObject& first = w.Coin({0, 0, 0});
  GameObject& second = w.Coin({0, 0, 20});
  w.Enter(first, *w.playerCollider);
  w.game.host().Wait(0.3);  // the indicator is still showing
  w.Enter(second, *w.playerCollider);
  EXPECT_EQ(w.levels->coinAnim->position(), (Vector3{0, 1, 20}));
  // Only 0.75 s have passed since the second pickup, so an effect whose second started over there
  // would still be showing and fail the next check.
  w.game.host().Wait(0.75);  // 1.05 s after the first pickup
  EXPECT_FALSE(w.levels->coinAnim->activeSelf());
  w.game.host().Wait(0.5);
  EXPECT_EQ(w.game.profile().PlayerGold, gold + 20);
  EXPECT_EQ(w.SavedGold(), gold + 20);
  // Nothing may stay queued, or a later credit would take the gold past 20.
  EXPECT_EQ(w.indicator->creditsDue(), 0);
}

// No time passes between the pickups and the reload, so leaving itself has to settle both credits
// of 10.
TEST(CoinPickup, LeavingWhileCreditsAreStillDueKeepsThem) {
  CoinWorld w;
  const int gold = w.game.profile().PlayerGold;
  w.Enter(w.Coin({0, 0, 0}), *w.playerCollider);
  w.Enter(w.Coin({0, 0, 9}), *w.playerCollider);
  w.game.ReloadMenu();  // at once, before the indicator has credited; the menus read the file
  EXPECT_EQ(w.game.profile().PlayerGold, gold + 20);
}

TEST(CoinPickup, OtherCollidersCollectNothing) {
  CoinWorld w;
  const int gold = w.game.profile().PlayerGold;
  GameObject& coin = w.Coin({0, 0, 0});
  w.Enter(coin, *w.otherCollider);
  // Well past the 0.6 s in which a real pickup has been credited, so a late credit would be
  // noticed too.
  w.game.host().Wait(1.5);
  EXPECT_TRUE(coin.activeSelf());
  EXPECT_EQ(w.game.profile().PlayerGold, gold);
}

}  // namespace
}  // namespace vg::test
