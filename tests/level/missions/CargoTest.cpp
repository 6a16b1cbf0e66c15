// Cargo runs: the level's goods set rides the truck from the start (only after the pickup in
// a pickup level), its crates move freely, a crate touching ground or water loses the run,
// and once the finish is reached a crate that falls no longer counts.
#include <gtest/gtest.h>

#include <string>

#include "level/missions/CrateController.h"
#include "level/missions/MissionWorld.h"
#include "platform/physics/Rigidbody.h"

namespace vg::test {
namespace {

using GT = MConstants::GOODS_TYPES;

TEST(Cargo, TheLevelsGoodsSetIsOnTheTruckFromTheStartAndNoneBeforeAPickup) {
  struct Case {
    bool pickup;
    GT type;
  };
  for (const Case c : {Case{false, GT::GAS_GOODS}, Case{false, GT::MILK_GOODS}, Case{false, GT::BEVERAGES_GOODS},
                       Case{true, GT::FUEL_GOODS}}) {
    SCOPED_TRACE(static_cast<int>(c.type) + (c.pickup ? 10 : 0));
    MissionWorld w({c.pickup, c.type});
    ASSERT_NE(w.goods, nullptr);
    w.Frames(2);
    for (GT t : {GT::GAS_GOODS, GT::FUEL_GOODS, GT::MILK_GOODS, GT::BEVERAGES_GOODS})
      EXPECT_EQ(w.Set(t).activeSelf(), !c.pickup && t == c.type) << static_cast<int>(t);
    if (c.pickup) continue;
    // The shown crates left the truck: free bodies in the world, tagged as goods.
    const auto crates = w.Crates(c.type);
    ASSERT_FALSE(crates.empty());
    for (GameObject* crate : crates) {
      EXPECT_EQ(crate->parent(), nullptr);
      EXPECT_EQ(crate->tag, "Goods");
    }
  }
}

TEST(Cargo, CratesRideTheTruckAtRestWithoutEndingTheRun) {
  MissionWorld w;
  w.Wait(3);
  EXPECT_FALSE(MConstants::isGameOver);
  for (GameObject* crate : w.Crates(GT::GAS_GOODS))
    EXPECT_LT((crate->position() - w.car->gameObject().position()).magnitude(), 3.0f) << crate->name;
}

TEST(Cargo, ACrateOnLandOrInWaterLosesTheRun) {
  for (const char* where : {"Land", "Water"}) {
    SCOPED_TRACE(where);
    MissionWorld w;
    if (std::string(where) == "Water") {
      GameObject& water = w.scene.Trigger("Water", {20, 0.5f, 0}, {10, 1, 10});
      water.tag = "Water";
    }
    MConstants::isPlayerWin = true;  // left from an earlier run
    w.Frames(2);
    GameObject& crate = *w.Crates(GT::GAS_GOODS).front();
    crate.SetPosition({20, 3, 0});  // spilled beside the truck
    w.Wait(1.5);
    EXPECT_FALSE(MConstants::isPlayerWin);
    EXPECT_TRUE(MConstants::isGameOver);
    EXPECT_TRUE(w.hud->gameOverMenu->activeSelf());
    EXPECT_GE(crate.GetComponent<CrateController>()->crashes(), 1);
  }
}

TEST(Cargo, ACrateThatFallsAfterTheFinishDoesNotTurnTheWinIntoALoss) {
  MissionWorld w;
  w.Frames(2);
  w.hud->GameComplete();
  ASSERT_TRUE(MConstants::isPlayerWin);
  GameObject& crate = *w.Crates(GT::GAS_GOODS).front();
  crate.SetPosition({20, 3, 0});
  w.Wait(2.5);
  EXPECT_TRUE(MConstants::isGameOver);
  EXPECT_TRUE(MConstants::isPlayerWin);
  EXPECT_EQ(crate.GetComponent<CrateController>()->crashes(), 0);
}

TEST(Cargo, AGoodsTypeWithoutASetIsSkippedWithAWarning) {
  for (int type : {4, -1, 3}) {
    SCOPED_TRACE(type);
    MissionWorld w({false, static_cast<GT>(type)});
    if (type == 3) w.goods->GoodsItemList.resize(3);  // fewer than four sets
    w.Frames(2);
    EXPECT_EQ(w.engine().log().Count("GoodsBehaviourController: no goods set for goods type " + std::to_string(type) +
                                     " on Ranger pickup/CargoBed/Goods"),
              1u);
    EXPECT_FALSE(MConstants::isGameOver);
  }
}

TEST(Cargo, ACarWithoutBedOrTrailerCarriesNothingAndTheSemiCarriesItOnItsTrailer) {
  EXPECT_EQ(MissionWorld({false, GT::GAS_GOODS, 2}).goods, nullptr);
  MissionWorld semi({false, GT::FUEL_GOODS, 5});
  ASSERT_NE(semi.goods, nullptr);
  EXPECT_EQ(semi.goods->gameObject().parent()->name, "Trailer");
  semi.Wait(3);
  EXPECT_FALSE(MConstants::isGameOver);
  const GameObject* trailer = semi.car->gameObject().Find("Trailer");
  for (GameObject* crate : semi.Crates(GT::FUEL_GOODS)) {
    EXPECT_GT(crate->position().y, trailer->position().y) << crate->name;  // on the roof, inside the rack
    EXPECT_LT((crate->position() - trailer->position()).magnitude(), 4.0f) << crate->name;
  }
}

}  // namespace
}  // namespace vg::test
