// The main garage through the host: browsing and its lockout, the drive-away switch, the
// stat bars and their preview, buying and upgrading through the gates, the start action,
// the coin video, and when the profile reaches the file.
#include <cmath>

#include "menus/GarageWorld.h"

namespace vg::test {
namespace {

// Works the main garage by taps and checks the outcome in the profile, the state reported by the
// host, the texts, the analytics events and the save file. Each test starts the application on a
// new profile and, where it needs another car or balance, changes the profile in memory, with the
// car chosen before the screen opens on it. Buying and upgrading take two taps: the garage button
// runs the price gate, and the confirm button of the popup it opens makes the payment. Some flags
// are static and not part of the profile, so tests that depend on their starting value set them
// first.
constexpr const char* kBuyPrice = "Canvas/Garage/BuyButton/BuyPrice";
constexpr const char* kUpgradePrice = "Canvas/Garage/UpgradeButton/UpgradePrice";
// Both popups call their button ConfirmButton, so only the whole path tells the two apart.
constexpr const char* kUnlockConfirm = "Canvas/CarUnlockPopup/ConfirmButton";
constexpr const char* kUpgradeConfirm = "Canvas/CarUpgradePopup/ConfirmButton";

class GarageTest : public GarageWorld {};

struct BrowseCase {
  int from;
  bool next;
  int to;
};

TEST_F(GarageTest, BrowsingWrapsOverCarsOneToFive) {
  const BrowseCase cases[] = {{5, true, 1}, {1, false, 5}, {3, true, 4}, {3, false, 2}, {2, false, 1}};
  for (const BrowseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << (c.next ? " next" : " previous"));
    // A new start for each case keeps the lockout begun by one case's tap from swallowing the tap
    // of the next.
    Start();
    profile().CurrentSelectedVehicle = c.from;
    OpenGarage();
    Tap(c.next ? "NextButton" : "PreviousButton");
    EXPECT_EQ(profile().CurrentSelectedVehicle, c.to);
    // Both numbers change with the tap, while the outgoing car has yet to drive away.
    EXPECT_EQ(Garage()["currentCar"], c.to);
    EXPECT_EQ(Garage()["previousCar"], c.from);
  }
}

TEST_F(GarageTest, SecondBrowseWithinTheLockoutIsIgnored) {
  Start();
  OpenGarage();
  Tap("NextButton");
  Wait(1.4);
  // These two ignored taps must not restart the lockout. If they did, the short wait below would
  // not be enough and the last tap would be ignored as well.
  Tap("NextButton");
  Tap("PreviousButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 2);
  Wait(0.15);  // 1.5 s after the first tap
  Tap("NextButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 3);
}

TEST_F(GarageTest, OutgoingCarDrivesToTheTargetBeforeTheNextCarShows) {
  Start();
  OpenGarage();
  EXPECT_TRUE(CarShown(1));
  // The cars array counts from 0 while car numbers count from 1, so cars[0] is car 1.
  EXPECT_TRUE(Garage()["cars"][0]["animation"].get<bool>());
  Tap("NextButton");
  Wait(0.5);
  const nlohmann::json midway = Garage();
  EXPECT_TRUE(midway["move"].get<bool>());
  EXPECT_TRUE(CarShown(1));
  EXPECT_FALSE(CarShown(2));
  // Half a second at 10 units per second is about 5 units, so a limit of 1 leaves plenty of room
  // and still shows that the car is under way.
  EXPECT_GT(midway["cars"][0]["position"][0].get<float>(), VehicleMenuManager::parkPosition.x + 1.0f);
  Wait(1.0);  // 12 units at 10 per second: arrival (within 2 units) after about 1 s
  const nlohmann::json after = Garage();
  EXPECT_FALSE(after["move"].get<bool>());
  EXPECT_FALSE(CarShown(1));
  EXPECT_TRUE(CarShown(2));
  EXPECT_TRUE(after["cars"][1]["animation"].get<bool>());
  // Once hidden, the outgoing car is back at its parking place, ready to be shown there again.
  EXPECT_FLOAT_EQ(after["cars"][0]["position"][0].get<float>(), VehicleMenuManager::parkPosition.x);
}

TEST_F(GarageTest, ButtonsFollowTheCarsState) {
  Start();
  car(3).isLocked = false;
  car(3).isFullyUpgraded = true;
  struct Case {
    int car;
    bool buy, upgrade, full, lock;
  } const cases[] = {{1, false, true, false, false}, {2, true, false, false, true}, {3, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.car);
    profile().CurrentSelectedVehicle = c.car;
    OpenGarage();
    EXPECT_EQ(CanTap("BuyButton"), c.buy);
    EXPECT_EQ(CanTap("UpgradeButton"), c.upgrade);
    // VisibleText gives null for a hidden text, so a value that is not null means the marker is on
    // show.
    EXPECT_EQ(!VisibleText("Canvas/Garage/FullyUpgradedButton").is_null(), c.full);
    EXPECT_EQ(!VisibleText("Canvas/Garage/CarLock").is_null(), c.lock);
    // The screen is closed so that the next OpenGarage is a new showing, on the next case's car.
    MainMenuManager::Instance->BackToStartMenu();
  }
}

TEST_F(GarageTest, SpeedBarAt200AgainstTheMaximumOf220) {
  Start();
  profile().PlayerGold = 10000;
  profile().CurrentSelectedVehicle = 5;  // authored with Speed 200
  OpenGarage();
  nlohmann::json bars = Garage()["bars"]["Speed"];
  // bars[1] is the car as it stands and bars[0] is the same car after one more upgrade, both
  // divided by the maximum. An upgrade adds 10 percent, so 200 previews as 220, and after the
  // upgrade below 220 previews as 242.
  EXPECT_FLOAT_EQ(bars[1].get<float>(), 200.0f / 220.0f);
  EXPECT_FLOAT_EQ(bars[0].get<float>(), 1.0f);  // preview: 220 / 220

  Tap("BuyButton");
  Tap(kUnlockConfirm);
  // The purchase was paid in gold; the upgrade takes cash, and this is exactly enough for one.
  profile().PlayerCash = car(5).UpgradePrice;
  Tap("UpgradeButton");
  Tap(kUpgradeConfirm);
  EXPECT_EQ(car(5).Speed, 220.0f);
  bars = Garage()["bars"]["Speed"];
  EXPECT_FLOAT_EQ(bars[1].get<float>(), 1.0f);
  EXPECT_FLOAT_EQ(bars[0].get<float>(), 242.0f / 220.0f);  // above 1: drawn as a full bar
}

TEST_F(GarageTest, FiveUpgradesCompoundAndEndInTheFullyUpgradedMarker) {
  Start();
  // Enough for five upgrades and no more. The balance ends at 0 only because the price stays the
  // same from level to level.
  profile().PlayerCash = 5 * car(1).UpgradePrice;
  OpenGarage();
  float speed = car(1).Speed;
  for (int step = 1; step <= 5; ++step) {
    SCOPED_TRACE(step);
    Tap("UpgradeButton");
    EXPECT_EQ(OpenPopup(), "CAR_UPGRADE_POPUP");
    Tap(kUpgradeConfirm);
    EXPECT_EQ(OpenPopup(), "");
    // The comparison below is exact, so the sum is done in these float steps; multiplying by 1.1f
    // could round differently. Each step builds on the last: a speed of 200 would go to 220, then
    // 242.
    speed = speed + (speed * 10.0f) / 100.0f;
    EXPECT_EQ(car(1).Speed, speed);
    EXPECT_EQ(car(1).UpgradeLevel, step);
    EXPECT_EQ(car(1).isFullyUpgraded, step == 5);
    EXPECT_EQ(Saved().CarsList[0], car(1));  // every upgrade is saved
  }
  EXPECT_EQ(profile().PlayerCash, 0);
  EXPECT_FALSE(CanTap("UpgradeButton"));
  EXPECT_EQ(VisibleText("Canvas/Garage/FullyUpgradedButton"), "Fully upgraded");
  EXPECT_EQ(Events("Upgrade").size(), 5u);
  EXPECT_EQ(Events("Upgrade").back()["parameters"], (nlohmann::json{{"CarId", "1"}}));
}

TEST_F(GarageTest, GatesAtAnExactBalance) {
  struct Case {
    const char* what;
    int shortBy;
    const char* popup;
  } const cases[] = {{"upgrade", 0, "CAR_UPGRADE_POPUP"}, {"upgrade", 1, "OUT_OF_CASH"},
                     {"buy", 0, "CAR_UNLOCK_POPUP"},      {"buy", 1, "OUT_OF_CASH"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.what << " short by " << c.shortBy);
    Start();
    // The flag is static, so it is cleared here to make sure that a true value further down comes
    // from this case's tap.
    OutOfCashMenu::isCarBuy = false;
    const bool buy = std::string(c.what) == "buy";
    profile().CurrentSelectedVehicle = buy ? 2 : 1;
    if (buy)
      profile().PlayerGold = car(2).UnlockPrice - c.shortBy;
    else
      profile().PlayerCash = car(1).UpgradePrice - c.shortBy;
    OpenGarage();
    Tap(buy ? "BuyButton" : "UpgradeButton");
    EXPECT_EQ(OpenPopup(), c.popup);
    // Only a refused purchase of a car marks the out-of-cash popup as being about a car.
    EXPECT_EQ(OutOfCashMenu::isCarBuy, buy && c.shortBy > 0);
    // A refused case has no confirm popup and no payment, so the checks below apply only to a
    // covered price.
    if (c.shortBy > 0) continue;
    Tap(buy ? kUnlockConfirm : kUpgradeConfirm);
    EXPECT_EQ(OpenPopup(), "");
    if (buy) {
      EXPECT_EQ(profile().PlayerGold, 0);
      EXPECT_FALSE(car(2).isLocked);
      EXPECT_TRUE(VisibleText("Canvas/Garage/CarLock").is_null());
      EXPECT_TRUE(CanTap("UpgradeButton"));
      EXPECT_EQ(Events("Unlock").back()["parameters"], (nlohmann::json{{"CarId", "2"}}));
    } else {
      EXPECT_EQ(profile().PlayerCash, 0);
    }
    EXPECT_EQ(MainMenuManager::Instance->PlayerGoldText->text, std::to_string(profile().PlayerGold));
    // Saved() decodes the file itself, so these two lines show that the payment was written and
    // not only made in memory.
    EXPECT_EQ(Saved().PlayerGold, profile().PlayerGold);
    EXPECT_EQ(Saved().PlayerCash, profile().PlayerCash);
  }
}

TEST_F(GarageTest, BothPricesAreWrittenInEveryState) {
  Start();
  profile().CurrentSelectedVehicle = 2;
  OpenGarage();
  EXPECT_EQ(VisibleText(kBuyPrice), "1500");
  EXPECT_EQ(TextAt(kUpgradePrice), "600");  // under the hidden upgrade button
  Tap("PreviousButton");
  // Car 1 is already unlocked and costs 0. Its buy button is hidden, where VisibleText would give
  // null, so the price is read with TextAt.
  EXPECT_EQ(TextAt(kBuyPrice), "0");
  EXPECT_EQ(VisibleText(kUpgradePrice), "400");
}

TEST_F(GarageTest, StartWithALockedCarRunsTheBuyGate) {
  Start();
  profile().PlayerGold = 0;
  OpenGarage();
  Tap("PreviousButton");  // car 5, locked
  Tap("StartButton");
  EXPECT_EQ(OpenPopup(), "OUT_OF_CASH");
  EXPECT_TRUE(OutOfCashMenu::isCarBuy);
  EXPECT_EQ(LogCount(LogLevel::Error, "Car_Stunt_Levels"), 0u);

  // The gold now equals the price, so the same start button leads to the unlock popup instead of
  // the refusal.
  profile().PlayerGold = car(5).UnlockPrice;
  Tap("Canvas/OutOfCashPopup/CloseButton");  // the open popup covers the garage
  Tap("StartButton");
  EXPECT_EQ(OpenPopup(), "CAR_UNLOCK_POPUP");
  // This popup shows the full price, while the out-of-cash popup shows only what is lacking.
  EXPECT_EQ(VisibleText("Canvas/CarUnlockPopup/RequiredCoins"), "10000");
}

TEST_F(GarageTest, StartWithAnUnlockedCarOpensLoadingAndLoadsTheLevelScene) {
  Start();
  OpenGarage();
  Tap("StartButton");
  EXPECT_EQ(OpenPopup(), "LOADING");
  // The tap only brings up the loading popup; the scene changes some time later, within this
  // second.
  Wait(1.0);
  EXPECT_EQ(State()["scene"], "Car_Stunt_Levels");
  EXPECT_EQ(LogCount(LogLevel::Error, "Car_Stunt_Levels"), 0u);
}

TEST_F(GarageTest, CoinVideoPaysOnceThroughTheCongratulationsPopup) {
  Start();
  AdsManager::isUnLockLevel = true;  // left over from a level unlock
  profile().PlayerGold = 100;
  OpenGarage();
  Wait(1.5);  // the stand-in rewarded video loads
  Tap("WatchVideoButton");
  // The garage's request clears the flag, so the finished video pays coins instead of unlocking a
  // level.
  EXPECT_FALSE(AdsManager::isUnLockLevel);
  ASSERT_EQ(Events("ShowRewardedAdd").size(), 1u);
  EXPECT_EQ(Events("ShowRewardedAdd")[0]["parameters"], (nlohmann::json{{"Positon", "Garage"}}));
  Wait(3.0);  // the video plays to its end
  ASSERT_EQ(OpenPopup(), "CONGRATS_POPUP");
  EXPECT_EQ(VisibleText("Canvas/CongratsPopup/RequiredCoins"), "50");
  Tap("CollectButton");
  // The 100 set at the start plus the 50 named in the popup.
  EXPECT_EQ(profile().PlayerGold, 150);
  EXPECT_EQ(Saved().PlayerGold, 150);
  EXPECT_EQ(OpenPopup(), "");
  EXPECT_FALSE(CanTap("CollectButton"));  // one video, one payment
  EXPECT_EQ(MainMenuManager::Instance->PlayerGoldText->text, "150");
}

TEST_F(GarageTest, NoVideoReadyStillReportsTheRequest) {
  Start(nullptr, {"rewarded=false"});
  OpenGarage();
  Wait(1.5);
  Tap("WatchVideoButton");
  EXPECT_EQ(OpenPopup(), "NO_VIDEO_POPUP");
  // The event reports the request for a video, so it is sent even though none could be played.
  EXPECT_EQ(Events("ShowRewardedAdd").size(), 1u);
}

TEST_F(GarageTest, BrowsingIsNotSavedUntilTheNextSave) {
  Start();
  profile().PlayerGold = car(2).UnlockPrice;
  OpenGarage();
  Tap("NextButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 2);
  // Browsing changes the selection in memory only, so the file still has car 1.
  EXPECT_EQ(Saved().CurrentSelectedVehicle, 1);
  Tap("BuyButton");
  Tap(kUnlockConfirm);
  EXPECT_EQ(Saved().CurrentSelectedVehicle, 2);  // went with the purchase's save
  EXPECT_FALSE(Saved().CarsList[1].isLocked);
  EXPECT_EQ(Saved().LastUnlockedVehicle, 1);  // the main garage leaves it alone
}

TEST_F(GarageTest, ClosingTheScreenLeavesTheCarAtTheTargetAndAbandonsASwitch) {
  Start();
  OpenGarage();
  Tap("NextButton");
  MainMenuManager::Instance->BackToStartMenu();
  host_->Frames(1);
  const nlohmann::json g = Garage();
  EXPECT_FALSE(g["move"].get<bool>());
  for (int n = 1; n <= 5; ++n) EXPECT_FALSE(CarShown(n)) << n;
  // The drive-away target is 12 units along x from the parking place. The selected car 2 is left
  // there, while car 1, whose drive was cut short, is put back at the parking place.
  EXPECT_FLOAT_EQ(g["cars"][1]["position"][0].get<float>(), VehicleMenuManager::parkPosition.x + 12.0f);
  EXPECT_FLOAT_EQ(g["cars"][0]["position"][0].get<float>(), VehicleMenuManager::parkPosition.x);
  OpenGarage();
  // The selection moved to car 2 with the tap, so reopening shows it although the switch never
  // finished.
  EXPECT_TRUE(CarShown(2));
  EXPECT_FALSE(CarShown(1));
}

// A player sees which car is on show and what they can spend, and both follow a purchase
// and a browse at once.
TEST_F(GarageTest, ShowsTheCarsNameItsUpgradesAndTheBalances) {
  Start();
  OpenGarage();
  EXPECT_EQ(VisibleText("Canvas/Garage/CarName"), "Ranger pickup");
  EXPECT_EQ(VisibleText("Canvas/Garage/CarUpgrades"), "Upgrades 0 of 5");
  EXPECT_EQ(VisibleText("Canvas/Garage/GoldText"), "500");
  EXPECT_EQ(VisibleText("Canvas/Garage/GoldTextLabel"), "Gold");
  EXPECT_EQ(VisibleText("Canvas/Garage/CashText"), "2000");
  EXPECT_EQ(VisibleText("Canvas/Garage/CashTextLabel"), "Cash");
  EXPECT_EQ(VisibleText("Canvas/Garage/UpgradeButton/UpgradePriceLabel"), "cash");

  Tap("UpgradeButton");
  Tap(kUpgradeConfirm);
  host_->Frames(1);
  // The starting 2000 less car 1's upgrade price of 400.
  EXPECT_EQ(VisibleText("Canvas/Garage/CashText"), "1600");
  EXPECT_EQ(VisibleText("Canvas/Garage/CarUpgrades"), "Upgrades 1 of 5");

  Tap("NextButton");
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/Garage/CarName"), "Street coupe") << "the name follows the browse at once";
  EXPECT_TRUE(VisibleText("Canvas/Garage/CarUpgrades").is_null()) << "a locked car has no upgrades to count";
  EXPECT_EQ(VisibleText("Canvas/Garage/BuyButton/BuyPriceLabel"), "gold");

  // A reward paid while the garage is shown reaches its balance too.
  profile().PlayerGold += 50;
  // Nothing tells the garage about the new gold, yet one frame is enough for the text to follow.
  // The upgrade took only cash, so the sum is 500 + 50.
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/Garage/GoldText"), "550");
}

}  // namespace
}  // namespace vg::test
