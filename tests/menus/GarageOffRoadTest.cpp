// The off-road garage through the host (content variant "offroad"): the browse range of
// the car objects, the two lockouts, the lift, the locked-car fallback to
// LastUnlockedVehicle, and buying.
#include "menus/GarageWorld.h"

namespace vg::test {
namespace {

class GarageOffRoadTest : public GarageWorld {
 protected:
  // The off-road garage over the built-in cars plus cars 6 and 7 (locked).
  void StartOffRoad() {
    nlohmann::json content = DefaultContent();
    content["garage"]["variant"] = "offroad";
    for (int id : {6, 7}) {
      nlohmann::json car = content["profile"]["CarsList"][4];
      car["ID"] = id;
      content["profile"]["CarsList"].push_back(car);
      nlohmann::json vehicle = content["vehicles"][4];  // every car has its template
      vehicle["car"] = id;
      content["vehicles"].push_back(vehicle);
    }
    Start(content);
    ASSERT_EQ(Garage()["variant"], "offroad");
  }
  float Height(int number) const { return Garage()["cars"][number - 1]["position"][1].get<float>(); }
};

TEST_F(GarageOffRoadTest, BrowsingWrapsOverEveryCarObject) {
  struct Case {
    int from;
    bool next;
    int to;
  } const cases[] = {{7, true, 1}, {1, false, 7}, {5, true, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << (c.next ? " next" : " previous"));
    StartOffRoad();
    car(c.from).isLocked = false;  // so that the screen opens on it
    profile().CurrentSelectedVehicle = c.from;
    OpenGarage();
    EXPECT_EQ(Garage()["maxCars"], 7);
    Tap(c.next ? "NextButton" : "PreviousButton");
    EXPECT_EQ(profile().CurrentSelectedVehicle, c.to);
    EXPECT_TRUE(CarShown(c.to));
    EXPECT_FALSE(CarShown(c.from));
  }
}

TEST_F(GarageOffRoadTest, NextLocksBrowsingForAQuarterSecondAndPreviousForAFifth) {
  struct Case {
    bool next;
    double ignoredAt, acceptedAt;  // seconds after the first tap
  } const cases[] = {{true, 0.22, 0.27}, {false, 0.17, 0.22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next ? "next" : "previous");
    StartOffRoad();
    OpenGarage();
    const char* button = c.next ? "NextButton" : "PreviousButton";
    const int first = c.next ? 2 : 7;
    Tap(button);  // one frame passes
    Wait(c.ignoredAt - kFrame);
    Tap(button);
    EXPECT_EQ(profile().CurrentSelectedVehicle, first);
    Wait(c.acceptedAt - c.ignoredAt - kFrame);
    Tap(button);
    EXPECT_NE(profile().CurrentSelectedVehicle, first);
  }
}

TEST_F(GarageOffRoadTest, EveryShowingLiftsTheCar) {
  StartOffRoad();
  OpenGarage();
  const float ground = Height(1);
  EXPECT_FLOAT_EQ(Height(2), ground);
  Tap("NextButton");
  EXPECT_FLOAT_EQ(Height(2), ground + 0.2f);
  Wait(0.3);
  Tap("PreviousButton");
  EXPECT_FLOAT_EQ(Height(1), ground + 0.2f);
  Wait(0.3);
  Tap("NextButton");
  EXPECT_FLOAT_EQ(Height(2), ground + 0.4f);  // nothing brings a lifted car down
}

TEST_F(GarageOffRoadTest, ALockedStartCarFallsBackToTheLastUnlockedOne) {
  StartOffRoad();
  car(2).isLocked = false;
  profile().CurrentSelectedVehicle = 2;
  OpenGarage();
  EXPECT_EQ(profile().LastUnlockedVehicle, 2);  // an unlocked car on show is recorded
  Wait(0.3);
  Tap("NextButton");  // car 3, locked: browsed to, not recorded
  EXPECT_EQ(profile().CurrentSelectedVehicle, 3);
  EXPECT_EQ(profile().LastUnlockedVehicle, 2);
  EXPECT_TRUE(CanTap("BuyButton"));
  MainMenuManager::Instance->BackToStartMenu();
  OpenGarage();
  EXPECT_EQ(profile().CurrentSelectedVehicle, 2);
  EXPECT_EQ(Garage()["currentCar"], 2);
  EXPECT_TRUE(CarShown(2));
  EXPECT_FALSE(CarShown(3));  // the locked car left standing is put away
  EXPECT_FALSE(CanTap("BuyButton"));
  EXPECT_EQ(Saved().LastUnlockedVehicle, 1);  // recorded in memory only
}

TEST_F(GarageOffRoadTest, BuyingRecordsTheBoughtCarAsLastUnlocked) {
  StartOffRoad();
  profile().PlayerGold = car(2).UnlockPrice;
  OpenGarage();
  Tap("NextButton");
  Tap("BuyButton");
  ASSERT_EQ(OpenPopup(), "CAR_UNLOCK_POPUP");
  Tap("Canvas/CarUnlockPopup/ConfirmButton");
  EXPECT_EQ(OpenPopup(), "");
  EXPECT_EQ(profile().PlayerGold, 0);
  EXPECT_FALSE(car(2).isLocked);
  EXPECT_FALSE(Saved().CarsList[1].isLocked);
  EXPECT_EQ(profile().LastUnlockedVehicle, 2);
  EXPECT_FALSE(CanTap("BuyButton"));
  ASSERT_FALSE(Events("Unlock").empty());
  EXPECT_EQ(Events("Unlock").back()["parameters"], (nlohmann::json{{"CarId", "2"}}));
  EXPECT_FALSE(CanTap("UpgradeButton"));  // this garage does not upgrade
}

TEST_F(GarageOffRoadTest, CoinVideoIsReportedAsFromTheGarage) {
  StartOffRoad();
  OpenGarage();
  Wait(1.5);
  Tap("WatchVideoButton");
  ASSERT_EQ(Events("ShowRewardedAdd").size(), 1u);
  EXPECT_EQ(Events("ShowRewardedAdd")[0]["parameters"], (nlohmann::json{{"Positon", "Garage"}}));
}

}  // namespace
}  // namespace vg::test
