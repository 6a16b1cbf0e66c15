// Rewarded videos through the broker: readiness, how each ending is routed (level unlock,
// coin popup, logged failure or skip), the reward flag carried between requests, the steps
// skipped when the menu controller or the level grid is missing, and the receivers'
// registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/LevelSelectionMenuManager.h"
#include "menus/MainMenuManager.h"
#include "menus/SubMenuNames.h"
#include "services/AdWorld.h"

namespace vg {
namespace {

using test::AdWorld;
using test::FastAds;

// One row drives a fresh ad world: the fill flag and the ending are fixed before the world is
// built, then every entry of the requests makes one rewarded request. Popups and logs are totals
// over all those requests in order, so an empty list means that nothing of the kind may appear.
struct RewardCase {
  const char* name;
  bool rewardedFills;
  ShowResult ending;
  std::vector<bool> requests;         // isUnLockLevel set by each requesting screen
  std::vector<std::string> popups;    // popups the broker opened, in order
  // Counted above the starting level 1: the row with two finished level videos says 2, so both
  // stored level numbers must end at 3.
  int levelsUnlocked;
  std::vector<std::string> logs;
};

const RewardCase kCases[] = {
    {"finished level video unlocks the next level", true, ShowResult::Finished, {true}, {}, 1, {}},
    {"finished garage video opens the coin popup", true, ShowResult::Finished, {false}, {"CONGRATS_POPUP"}, 0, {}},
    {"level video then garage video: the second grants coins", true, ShowResult::Finished, {true, false},
     {"CONGRATS_POPUP"}, 1, {}},
    {"the level flag stays set: two level videos unlock two levels", true, ShowResult::Finished, {true, true}, {}, 2,
     {}},
    {"skipped video grants nothing", true, ShowResult::Skipped, {true, false}, {}, 0,
     {"Video was skipped.", "Video was skipped."}},
    {"failed video grants nothing", true, ShowResult::Failed, {false}, {}, 0, {"Video failed to show."}},
    {"no video ready: the no-video popup and nothing after it", false, ShowResult::Finished, {true, false},
     {"NO_VIDEO_POPUP", "NO_VIDEO_POPUP"}, 0, {}},
};

// The world is built inside the loop, so profile, broker, menu and grid start anew for every row
// and no unlock carries over. The reward flag is static and outlives a world, which is why it is
// written before each request.
TEST(AdsManagerRewarded, RoutingOfEachEnding) {
  for (const RewardCase& c : kCases) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = FastAds();
    s.rewardedFills = c.rewardedFills;
    s.videoEnding = c.ending;
    AdWorld w(s);
    PlayerDataController& store = w.AddProfile(/*firstTime=*/false);
    w.AddAdapter();
    AdsManager& broker = w.AddBroker();
    MainMenuManager& menu = w.AddMenu();
    // The grid receives the level unlock. Without it a finished level video leaves the profile
    // unchanged, as the missing-receiver test below shows.
    w.engine.CreateObject("LevelGrid").AddComponent<LevelSelectionMenuManager>();
    w.Settle();
    EXPECT_EQ(broker.isAdReady(), c.rewardedFills);
    // Drops what start-up logged, so the log check at the end sees only lines written by the
    // requests.
    w.engine.log().Clear();

    std::vector<std::string> popups;
    for (bool unlock : c.requests) {
      AdsManager::isUnLockLevel = unlock;
      broker.ShowRewardedAdd();
      w.Settle();
      // The popup is recorded and then closed within the same round. Left open, it would be
      // recorded again in the next round even if that request opened nothing, and the two
      // NO_VIDEO_POPUP entries of the last row would prove little.
      if (menu.isSubMenuVisible) {
        popups.push_back(ToString(menu.currentSubMenu));
        menu.CloseSubMenu();
      }
    }
    EXPECT_EQ(popups, c.popups);
    EXPECT_EQ(store.playerData.LastUnlockedLevel, 1 + c.levelsUnlocked);
    EXPECT_EQ(store.playerData.currentSelectLevel, 1 + c.levelsUnlocked);
    EXPECT_EQ(w.Lines({"Video was skipped.", "Video failed to show."}), c.logs);
    // Reading the profile back from storage separates a saved unlock from one that only changed
    // the object in memory.
    store.Load();
    EXPECT_EQ(store.playerData.LastUnlockedLevel, 1 + c.levelsUnlocked) << "unlock saved";
  }
}

// Calls the result handler directly, so no video is needed. The size assertion demands exactly two
// entries and also guards the indexing below it.
TEST(AdsManagerRewarded, FailureAndSkipLogAtTheirLevels) {
  AdWorld w;
  AdsManager& broker = w.AddBroker();
  broker.HandleShowResult(ShowResult::Failed);
  broker.HandleShowResult(ShowResult::Skipped);
  ASSERT_EQ(w.engine.log().entries().size(), 2u);
  EXPECT_EQ(w.engine.log().entries()[0].level, LogLevel::Error);
  EXPECT_EQ(w.engine.log().entries()[0].message, "Video failed to show.");
  EXPECT_EQ(w.engine.log().entries()[1].level, LogLevel::Warning);
  EXPECT_EQ(w.engine.log().entries()[1].message, "Video was skipped.");
}

// No row creates a menu or a grid; the row name tells which absent receiver matters for its flag.
// The finished counter shows that the video did play to its end where one was ready, so the
// unchanged level comes from the missing receiver and not from a request that never ran.
TEST(AdsManagerRewarded, MissingMenuOrGridSkipsTheGrant) {
  struct Case {
    const char* name;
    bool flag;
    bool rewardedFills;
  };
  for (const Case& c : {Case{"level video without a grid", true, true}, Case{"coin video without a menu", false, true},
                        Case{"no video without a menu", false, false}}) {
    SCOPED_TRACE(c.name);
    StandInAdSettings s = FastAds();
    s.rewardedFills = c.rewardedFills;
    AdWorld w(s);
    PlayerDataController& store = w.AddProfile(false);
    AdsManager& broker = w.AddBroker();
    w.Settle();
    AdsManager::isUnLockLevel = c.flag;
    broker.ShowRewardedAdd();
    w.Settle();
    EXPECT_EQ(store.playerData.LastUnlockedLevel, 1);
    EXPECT_EQ(w.network->counters().finished, c.rewardedFills ? 1 : 0);
  }
}

// The receivers register when they wake, before or after the broker exists, and one that
// was destroyed is no longer told: the broker knows neither screen, only who registered.
TEST(AdsManagerRewarded, ReceiversRegisterInAnyOrderAndADestroyedOneIsDropped) {
  AdWorld w;
  PlayerDataController& store = w.AddProfile(false);
  GameObject& grid = w.engine.CreateObject("LevelGrid");
  grid.AddComponent<LevelSelectionMenuManager>();  // before the broker
  AdsManager& broker = w.AddBroker();
  w.Settle();
  AdsManager::isUnLockLevel = true;
  broker.ShowRewardedAdd();
  w.Settle();
  EXPECT_EQ(store.playerData.LastUnlockedLevel, 2);

  w.engine.Destroy(grid);
  // A frame runs between the destruction and the next request, so that the request meets a world
  // without the grid.
  w.Frames(1);
  broker.ShowRewardedAdd();
  w.Settle();
  // The count of 2 proves that the second video finished too; the level stays at the 2 reached by
  // the first.
  EXPECT_EQ(w.network->counters().finished, 2);
  EXPECT_EQ(store.playerData.LastUnlockedLevel, 2) << "no grid, no unlock";
}

}  // namespace
}  // namespace vg
