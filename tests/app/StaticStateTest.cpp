// The static-state registry: one call sets every class's statics back to their
// process-start values, whichever of them a test (or a run) changed. (That every class
// with statics registers at all is checked over the headers by cmake/check_statics.cmake.)
#include <gtest/gtest.h>

#include <functional>

#include "level/HudMenuManager.h"
#include "level/ReadyToGO.h"
#include "menus/MainMenuManager.h"
#include "menus/OutOfCashMenu.h"
#include "menus/VehicleMenuManager.h"
#include "platform/engine/StaticState.h"
#include "platform/vehicle/VehicleSettings.h"
#include "profile/MConstants.h"
#include "services/AdsManager.h"

namespace vg {
namespace {

TEST(StaticStateTest, OneCallResetsTheStaticsOfEveryClass) {
  // Each row pairs a change with a test for the start value. The change must really move away from
  // that value, as AdsManager::count does from 2 to 7.
  struct Case {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atStart;
  };
  // Where a row covers several statics, atStart joins them with &&, so after the reset a single
  // field left behind fails the whole row.
  const Case cases[] = {
      {"MConstants", [] { MConstants::CurrentLevelNumber = 3, MConstants::isGameOver = true, MConstants::RATE_US = "x"; },
       [] { return MConstants::CurrentLevelNumber == 6 && !MConstants::isGameOver &&
                   MConstants::RATE_US == MConstants::kDefaultStorePage; }},
      {"MainMenuManager", [] { MainMenuManager::isGoToGrage = MainMenuManager::isRankUp = true; },
       [] { return !MainMenuManager::isGoToGrage && !MainMenuManager::isRankUp; }},
      {"ReadyToGO", [] { ReadyToGO::count = 5; }, [] { return ReadyToGO::count == 0; }},
      {"HudMenuManager", [] { HudMenuManager::sensitivity = 0.8f; }, [] { return HudMenuManager::sensitivity == 0.0f; }},
      {"OutOfCashMenu", [] { OutOfCashMenu::isCarBuy = true; }, [] { return !OutOfCashMenu::isCarBuy; }},
      {"VehicleMenuManager", [] { VehicleMenuManager::MAX_SPEED = 1; },
       [] { return VehicleMenuManager::MAX_SPEED == 220.0f; }},
      {"AdsManager", [] { AdsManager::count = 7, AdsManager::isUnLockLevel = true, AdsManager::Zone_ID = "z"; },
       [] { return AdsManager::count == 2 && !AdsManager::isUnLockLevel && AdsManager::Zone_ID == "rewardedVideo"; }},
      {"VehicleSettings",
       [] { VehicleSettings::Instance().selectedMobileController = VehicleSettings::MobileController::Gyro; },
       [] {
         return VehicleSettings::Instance().selectedMobileController == VehicleSettings::MobileController::TouchScreen;
       }},
  };
  // All classes are changed before the first check, so the one ResetAll() below faces them all at
  // once.
  for (const Case& c : cases) c.change();
  // Guards the test itself: a change that did nothing would let the check after the reset pass
  // without proving anything.
  for (const Case& c : cases) EXPECT_FALSE(c.atStart()) << c.name << " did not change";
  StaticState::ResetAll();
  for (const Case& c : cases) EXPECT_TRUE(c.atStart()) << c.name;
}

// Equal counts also show that this reset function was registered before the test ran; otherwise
// the call would have raised the count by one. Register still answers true for a function it
// already holds.
TEST(StaticStateTest, ARepeatedRegistrationCountsOnce) {
  // Comparing with a count taken here keeps the test independent of how many classes register.
  const std::size_t before = StaticState::registeredCount();
  EXPECT_TRUE(StaticState::Register(&MConstants::ResetStaticStateForTests));
  EXPECT_EQ(StaticState::registeredCount(), before);
}

}  // namespace
}  // namespace vg
