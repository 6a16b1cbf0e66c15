// The purchase and reward popups through the host: the prices they show, the out-of-cash
// figures for cars, environments and upgrades, and the rewards their collect buttons pay.
#include "menus/GarageWorld.h"

namespace vg::test {
namespace {

// Checks the figures in the purchase and reward popups and the effect of their collect buttons on
// the profile. A test sets prices and balances in the running profile, opens a popup by
// showSubMenu or by tapping a buy button, and runs a frame before it reads the texts from the
// canvas. Payments are then compared in memory, and in several tests also through Saved(), so a
// reward that was paid but not written would be noticed.
class PurchasePopupsTest : public GarageWorld {};

TEST_F(PurchasePopupsTest, ConfirmationsShowThePriceOfTheirStep) {
  Start();
  car(2).UnlockPrice = 5000;
  car(2).isLocked = false;  // the gates are bypassed: only the texts are under test
  profile().CurrentSelectedVehicle = 2;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::CAR_UNLOCK_POPUP);
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/CarUnlockPopup/RequiredCoins"), "5000");
  MainMenuManager::Instance->showSubMenu(SubMenuNames::CAR_UPGRADE_POPUP);
  host_->Frames(1);
  // The test sets just the unlock price, so 600 is the upgrade price the car already had. The
  // popup must not show the 5000 of the step before.
  EXPECT_EQ(VisibleText("Canvas/CarUpgradePopup/RequiredCoins"), "600");
}

TEST_F(PurchasePopupsTest, OutOfCashShowsWhatIsMissingAndTheBalance) {
  struct Case {
    const char* what;
    int price, balance;
    const char* missing;
    const char* total;
    const char* title;
  } const cases[] = {
      {"car", 5000, 3200, "1800", "3200", "Not enough gold"},
      {"environment", 3000, 1000, "2000", "1000", "Not enough gold"},
      {"upgrade", 400, 300, "100", "300", "Not enough cash"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    const std::string what = c.what;
    // For the upgrade the gold is far more than enough, so a popup that counted gold instead of
    // cash would show other figures.
    profile().PlayerGold = what == "upgrade" ? 99999 : c.balance;
    if (what == "car") {
      profile().CurrentSelectedVehicle = 2;
      car(2).UnlockPrice = c.price;
      OpenGarage();
      Tap("BuyButton");
    } else if (what == "environment") {
      // The environment choice's refusal: isCarBuy false, then the popup.
      profile().CurrentEnvironment = 2;
      // Environments are numbered from 1 while the list starts at 0, so environment 2 is element
      // 1.
      profile().envioronmentList[1].UnlockPrice = c.price;
      OutOfCashMenu::isCarBuy = false;
      MainMenuManager::Instance->showSubMenu(SubMenuNames::OUT_OF_CASH);
      host_->Frames(1);
    } else {
      OutOfCashMenu::isCarBuy = true;  // left over from an earlier refused car
      // The leftover flag must not turn this into a car purchase: the expected title speaks of
      // cash and the figures are those of the upgrade.
      profile().PlayerCash = c.balance;
      car(1).UpgradePrice = c.price;
      OpenGarage();
      Tap("UpgradeButton");
      EXPECT_TRUE(OutOfCashMenu::isCarBuy);  // the upgrade gate leaves it alone
    }
    ASSERT_EQ(OpenPopup(), "OUT_OF_CASH");
    EXPECT_EQ(VisibleText("Canvas/OutOfCashPopup/RequiredCoins"), c.missing);
    EXPECT_EQ(VisibleText("Canvas/OutOfCashPopup/TotalCoins"), c.total);
    EXPECT_EQ(VisibleText("Canvas/OutOfCashPopup/Title"), c.title);
  }
}

TEST_F(PurchasePopupsTest, LevelUpShowsTheNextRankAndPaysOnce) {
  Start();
  // The popup announces the rank to come, one above the stored one, and collecting adds 50 to the
  // 100 gold.
  profile().Rank = 1;
  profile().PlayerGold = 100;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::LEVEL_UP);
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/LevelUpPopup/RankText"), "2");
  EXPECT_EQ(VisibleText("Canvas/LevelUpPopup/RequiredCoins"), "50");
  Tap("Canvas/LevelUpPopup/CollectButton");
  EXPECT_EQ(profile().Rank, 2);
  EXPECT_EQ(profile().PlayerGold, 150);
  // The saved values show that collecting writes the profile without any further step by the
  // player.
  EXPECT_EQ(Saved().Rank, 2);
  EXPECT_EQ(Saved().PlayerGold, 150);
  EXPECT_EQ(OpenPopup(), "");
  EXPECT_EQ(MainMenuManager::Instance->PlayerRankText->text, "2");
}

TEST_F(PurchasePopupsTest, RewardsFromTheContent) {
  nlohmann::json content = DefaultContent();
  // This one value feeds both the free gold popup and the congratulations popup, so the two must
  // agree.
  content["rewards"]["congratsReward"] = 75;
  Start(content);
  // Starting from zero makes the saved balance equal to the reward itself.
  profile().PlayerGold = 0;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/FreeGoldPopup/Reward"), "75");
  MainMenuManager::Instance->showSubMenu(SubMenuNames::CONGRATS_POPUP);
  host_->Frames(1);
  EXPECT_EQ(VisibleText("Canvas/CongratsPopup/RequiredCoins"), "75");
  Tap("Canvas/CongratsPopup/CollectButton");
  EXPECT_EQ(Saved().PlayerGold, 75);
}

TEST_F(PurchasePopupsTest, FreeGoldVideoEndsInTheCongratulationsPopup) {
  Start();
  // Set beforehand so that the check after the tap shows the watch button clearing it.
  AdsManager::isUnLockLevel = true;
  Wait(1.5);  // the stand-in rewarded video loads
  MainMenuManager::Instance->showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
  host_->Frames(1);
  Tap("Canvas/FreeGoldPopup/WatchButton");
  EXPECT_FALSE(AdsManager::isUnLockLevel);
  // Long enough for the video to finish; the popup must then open without another tap.
  Wait(3.0);
  EXPECT_EQ(OpenPopup(), "CONGRATS_POPUP");
}

TEST_F(PurchasePopupsTest, RewardsHeldAtTheLimitOfTheBalance) {
  Start();
  // Ten below the largest 32-bit signed value. A reward of more than ten would overflow a plain
  // addition, so the balance has to stop at the maximum.
  profile().PlayerGold = 2147483647 - 10;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::CONGRATS_POPUP);
  host_->Frames(1);
  Tap("Canvas/CongratsPopup/CollectButton");
  EXPECT_EQ(profile().PlayerGold, 2147483647);
}

}  // namespace
}  // namespace vg::test
