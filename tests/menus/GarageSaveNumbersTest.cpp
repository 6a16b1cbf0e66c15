// Numbers from a save that lie outside their lists, and lists shorter than the garage's
// five: the screens use the nearest valid entry with a warning instead of indexing past
// the end (run under the address sanitizer, an overrun here is a failure).
#include "menus/GarageWorld.h"

namespace vg::test {
namespace {

// Writes car and environment numbers that lie outside their lists, or a shortened car list, into a
// real save file and checks what the game makes of them. RestartWithSave does the round trip:
// start on a new profile, edit it in memory, save it, then start again so that the numbers arrive
// through loading. KeepCars is used inside such an edit. The tests then open the garage or a popup
// and compare the number in use, what is on show and the warnings in the log.
class GarageSaveNumbersTest : public GarageWorld {
 protected:
  // Changes the saved profile, then starts the application on it.
  template <class Edit>
  void RestartWithSave(Edit edit, const nlohmann::json& content = nullptr) {
    Start(content);
    edit(profile());
    // The save must come between the edit and the restart, as the second start reads only the
    // file. Restart is used because Start would delete that file first.
    PlayerDataController::Instance->Save();
    Restart(content);
  }
  static void KeepCars(PlayerDataSerializeable& p, std::size_t n) {
    // The loop indexes without a check, so n must not exceed the saved list's size; 0 gives an
    // empty list.
    NrbfList<PlayerCar> kept;
    for (std::size_t i = 0; i < n; ++i) kept.push_back(p.CarsList[i]);
    p.CarsList = kept;
  }
};

TEST_F(GarageSaveNumbersTest, SelectedCarOutsideOneToFiveOpensOnTheNearestCar) {
  struct Case {
    int saved, shown;
  } const cases[] = {{0, 1}, {-3, 1}, {6, 5}, {2147483647, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    RestartWithSave([&](PlayerDataSerializeable& p) { p.CurrentSelectedVehicle = c.saved; });
    OpenGarage();
    EXPECT_EQ(profile().CurrentSelectedVehicle, c.shown);
    EXPECT_TRUE(CarShown(c.shown));
    EXPECT_EQ(LogCount(LogLevel::Warning, "CurrentSelectedVehicle " + std::to_string(c.saved)), 1u);
    Tap("NextButton");
    // Browsing goes on from the corrected number: next from car 5 wraps to 1, and from car 1 goes
    // to 2.
    EXPECT_EQ(profile().CurrentSelectedVehicle, c.shown == 5 ? 1 : 2);
  }
}

TEST_F(GarageSaveNumbersTest, GatesAndPopupsBeforeTheGarageUseTheNearestCar) {
  RestartWithSave([](PlayerDataSerializeable& p) {
    p.CurrentSelectedVehicle = 40;
    p.PlayerGold = 0;
  });
  MainMenuManager::Instance->openGameModesMenu();  // car 5 is locked: the buy gate
  host_->Frames(1);
  EXPECT_EQ(OpenPopup(), "OUT_OF_CASH");
  // 40 is taken as car 5, priced at 10000, and with no gold the shortfall is the whole price.
  EXPECT_EQ(VisibleText("Canvas/OutOfCashPopup/RequiredCoins"), "10000");
  EXPECT_GE(LogCount(LogLevel::Warning, "CurrentSelectedVehicle 40"), 1u);
}

TEST_F(GarageSaveNumbersTest, EnvironmentOutsideItsListUsesTheNearestForTheShortfall) {
  RestartWithSave([](PlayerDataSerializeable& p) {
    p.CurrentEnvironment = 9;
    p.PlayerGold = 1000;
  });
  // With the flag false the popup counts against the environment's price, not a car's, so it has
  // to be set before the popup is shown.
  OutOfCashMenu::isCarBuy = false;
  MainMenuManager::Instance->showSubMenu(SubMenuNames::OUT_OF_CASH);
  host_->Frames(1);
  const int price = profile().envioronmentList.items().back().UnlockPrice;
  EXPECT_EQ(VisibleText("Canvas/OutOfCashPopup/RequiredCoins"), std::to_string(price - 1000));
  EXPECT_EQ(LogCount(LogLevel::Warning, "CurrentEnvironment 9"), 1u);
}

TEST_F(GarageSaveNumbersTest, FewerSavedCarsThanFiveNarrowTheBrowseRange) {
  RestartWithSave([](PlayerDataSerializeable& p) {
    KeepCars(p, 3);
    p.CurrentSelectedVehicle = 5;
  });
  OpenGarage();
  EXPECT_EQ(profile().CurrentSelectedVehicle, 3);
  EXPECT_EQ(LogCount(LogLevel::Warning, "browsing cars 1..3"), 1u);
  Tap("NextButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 1);
  // Outlasts the main garage's lockout of 1.5 s; a shorter wait would have the tap ignored.
  Wait(1.6);
  Tap("PreviousButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 3);
}

TEST_F(GarageSaveNumbersTest, NoSavedCarsLeavesTheGarageEmptyAndBrowsingIgnored) {
  RestartWithSave([](PlayerDataSerializeable& p) { KeepCars(p, 0); });
  OpenGarage();
  EXPECT_FALSE(CanTap("BuyButton"));
  EXPECT_FALSE(CanTap("UpgradeButton"));
  Tap("NextButton");
  Tap("StartButton");
  EXPECT_EQ(OpenPopup(), "");
  // The selection stays at 1 although there is no car 1 to show.
  EXPECT_EQ(profile().CurrentSelectedVehicle, 1);
}

TEST_F(GarageSaveNumbersTest, OffRoadFallbackOutsideTheListUsesTheNearestCar) {
  nlohmann::json content = DefaultContent();
  content["garage"]["variant"] = "offroad";
  struct Case {
    int lastUnlocked, shown;
  } const cases[] = {{0, 1}, {12, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lastUnlocked);
    RestartWithSave(
        [&](PlayerDataSerializeable& p) {
          p.CurrentSelectedVehicle = 3;  // locked
          p.LastUnlockedVehicle = c.lastUnlocked;
        },
        content);
    OpenGarage();
    EXPECT_EQ(profile().CurrentSelectedVehicle, c.shown);
    EXPECT_TRUE(CarShown(c.shown));
    EXPECT_EQ(LogCount(LogLevel::Warning, "LastUnlockedVehicle " + std::to_string(c.lastUnlocked)), 1u);
  }
}

TEST_F(GarageSaveNumbersTest, OffRoadWithFewerSavedCarsThanCarObjects) {
  nlohmann::json content = DefaultContent();
  content["garage"]["variant"] = "offroad";
  RestartWithSave([](PlayerDataSerializeable& p) { KeepCars(p, 2); }, content);
  OpenGarage();
  EXPECT_EQ(Garage()["maxCars"], 2);
  EXPECT_EQ(LogCount(LogLevel::Warning, "browsing cars 1..2"), 1u);
  Tap("NextButton");
  // Outlasts the off-road lockout of a quarter second, so both taps count: car 1 to 2, then back
  // round to 1.
  Wait(0.3);
  Tap("NextButton");
  EXPECT_EQ(profile().CurrentSelectedVehicle, 1);
}

}  // namespace
}  // namespace vg::test
