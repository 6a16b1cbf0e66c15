// The event vocabulary, one row per sender: what the player (or a screen) does in the
// running game and the events that must reach the services, in order. Add a row for each
// sender as its screen is built.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/GameHarness.h"

namespace vg::test {
namespace {

struct EventRow {
  const char* sender;                        // class and operation
  std::function<void(GameHarness&)> setUp;   // brings the game to where the sender acts (may be empty)
  std::function<void(GameHarness&)> act;     // the sender's operation
  std::vector<AnalyticsEvent> expected;      // everything the services receive from `act`
};

const EventRow kRows[] = {
    {"MainMenuManager.StartMenuDrive (play button)", {}, [](GameHarness& g) { g.Tap("PlayButton"); },
     {{"custom", "MainMenuPlay", {}}}},
};

void PrintTo(const EventRow& row, std::ostream* os) { *os << row.sender; }

class AnalyticsEventsTest : public testing::TestWithParam<EventRow> {};

TEST_P(AnalyticsEventsTest, SenderReportsItsEvents) {
  const EventRow& row = GetParam();
  GameHarness game;
  if (row.setUp) row.setUp(game);
  game.Record();
  row.act(game);
  EXPECT_EQ(game.analytics().Last(100), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Vocabulary, AnalyticsEventsTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<EventRow>& info) {
                           std::string name;
                           for (const char* p = info.param.sender; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name + "_" + std::to_string(info.index);
                         });

// The adapter only forwards: with no instance a sender completes its operation unchanged.
TEST(AnalyticsAbsentTest, SendersWithoutTheAdapterStillDoTheirWork) {
  GameHarness game;
  game.engine().Destroy(AnalyticsScript::instance->gameObject());
  game.host().Frames(1);
  ASSERT_FALSE(AnalyticsScript::instance);
  game.Tap("PlayButton");
  EXPECT_EQ(game.menu().currentMenuName, MenuNames::MODE_SELCT_MENU);
}

}  // namespace
}  // namespace vg::test
