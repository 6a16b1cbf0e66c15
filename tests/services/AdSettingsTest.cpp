// Advertising settings from the content and the command line: the command line wins, the
// host seed is the default seed, and every bad setting is refused with a reason.
#include <gtest/gtest.h>

#include "services/AdSettings.h"

namespace vg {
namespace {

TEST(AdSettings, ContentThenCommandLine) {
  const auto content = nlohmann::json::parse(R"({"game_id": "7654321", "test_mode": true, "interstitial": "nofill",
                                                 "load_seconds": 0.5, "video_result": "skipped"})");
  const AdSettingsResult r = ParseAdSettings(content, {"interstitial=fill", "test_device=00FF00FF00FF00FF"}, 42);
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.settings.gameId, "7654321");
  EXPECT_TRUE(r.settings.testMode);
  EXPECT_TRUE(r.settings.network.interstitialFills);
  EXPECT_DOUBLE_EQ(r.settings.network.loadSeconds, 0.5);
  EXPECT_EQ(r.settings.network.videoEnding, ShowResult::Skipped);
  EXPECT_EQ(r.settings.testDevice, "00FF00FF00FF00FF");
  EXPECT_EQ(r.settings.network.seed, 42u);
  EXPECT_EQ(ParseAdSettings(nullptr, {"seed=9"}, 42).settings.network.seed, 9u);
}

TEST(AdSettings, BadSettingsAreRefused) {
  struct Case {
    const char* content;
    std::vector<std::string> overrides;
  };
  const Case cases[] = {
      {"[1, 2]", {}},
      {R"({"banner": [true]})", {}},
      {R"({"game_id": ""})", {}},
      {R"({"banner_id": "has space"})", {}},
      {"null", {"test_device=0123"}},
      {"null", {"test_device=0123456789ABCDEG"}},
      {"null", {"test_mode=maybe"}},
      {"null", {"=fill"}},
      {"null", {"fill_rate=2"}},
      {"null", {"no_such_key=1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    EXPECT_NE(ParseAdSettings(nlohmann::json::parse(c.content), c.overrides, 1).error, "");
  }
}

}  // namespace
}  // namespace vg
