// The game loop end to end through the binary, with autodrive: menus, a won level, the next
// level, a pause, the rating prompt, a level lost to the clock and skipped for gold, free-drive
// coins that survive leaving and a restart, and the free-drive reset advertisement. The
// scripts check each step; this test checks what lies between steps and outlives the run:
// the skip's price, the coins' gold, the save file and the analytics file in order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/ProfileCodec.h"
#include "support/AuthoredContent.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

std::vector<nlohmann::json> StateLines(const std::string& output) {
  std::vector<nlohmann::json> states;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '{') states.push_back(nlohmann::json::parse(line));
  return states;
}

// Each event of `wanted` appears in `events` after the one before it.
void ExpectInOrder(const std::vector<nlohmann::json>& events, const std::vector<nlohmann::json>& wanted) {
  std::size_t at = 0;
  for (const nlohmann::json& w : wanted) {
    while (at < events.size() && !(events[at]["service"] == w["service"] && events[at]["name"] == w["name"] &&
                                   events[at]["parameters"] == w["parameters"]))
      ++at;
    ASSERT_LT(at, events.size()) << "not found in order: " << w.dump();
    ++at;
  }
}

nlohmann::json Event(const char* service, const char* name, nlohmann::json parameters = nlohmann::json::object()) {
  return {{"service", service}, {"name", name}, {"parameters", std::move(parameters)}};
}

TEST(GameLoopScriptTest, FreshProfileWinsPausesLosesSkipsAndKeepsItsCoins) {
  TempDir dir;
  nlohmann::json content = AuthoredContentJson();
  content["profile"]["PlayerGold"] = 1000;
  std::ofstream(dir / "content.json") << content.dump();
  const std::string common = "--data-dir " + (dir / "data") + " --content " + (dir / "content.json");

  const HostRun run =
      RunHostBinary(common + " --script " + std::string(VG_SOURCE_DIR) + "/tests/scripts/game-loop.vgs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::vector<nlohmann::json> states = StateLines(run.output);
  ASSERT_EQ(states.size(), 4u) << run.output;
  const nlohmann::json &lost = states[0], &skipped = states[1], &coins = states[2], &menu = states[3];

  EXPECT_EQ(skipped["profile"]["PlayerGold"], lost["profile"]["PlayerGold"].get<int>() - 1500);
  EXPECT_EQ(coins["profile"]["PlayerGold"], skipped["profile"]["PlayerGold"].get<int>() + 30);
  EXPECT_EQ(menu["profile"]["PlayerGold"], coins["profile"]["PlayerGold"]);

  const auto saved = ProfileCodec::decode(ReadBytes(dir / "data/GameState.Gd"));
  ASSERT_TRUE(saved.profile) << saved.error;
  EXPECT_EQ(saved.profile->PlayerGold, coins["profile"]["PlayerGold"].get<int>());
  EXPECT_TRUE(saved.profile->isRateUSDone);
  EXPECT_EQ(saved.profile->LastUnlockedLevel, 4);

  std::vector<nlohmann::json> events;
  std::ifstream analytics(dir / "data/analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) events.push_back(nlohmann::json::parse(line));
  const auto index = [](const char* n) { return nlohmann::json{{"level_index", n}}; };
  const auto outcome = [](const char* n, const char* w) { return nlohmann::json{{"level_index", n}, {"WinOrLoose", w}}; };
  ExpectInOrder(events, {
                            Event("custom", "level_start", index("1")),
                            Event("logging", "level_start1"),
                            Event("custom", "level_complete", outcome("1", "Won")),
                            Event("custom", "level_complete", index("1")),
                            Event("logging", "level_complete1"),
                            Event("logging", "level_start2"),
                            Event("custom", "PauseResume"),
                            Event("custom", "level_complete", outcome("2", "Won")),
                            Event("logging", "level_complete2"),
                            Event("logging", "level_start3"),
                            Event("custom", "level_fail", outcome("3", "Lost")),
                            Event("custom", "level_fail", index("3")),
                            Event("logging", "level_fail3"),
                            Event("custom", "level_start", index("4")),
                            Event("logging", "level_start4"),
                            Event("custom", "PauseExit"),
                        });
  // Free drive sends no level start.
  for (const nlohmann::json& e : events) EXPECT_NE(e["name"], "level_start0");

  // A restart of the game finds the coins' gold and the rating answer.
  const HostRun restart = RunHostScript(dir.path(), "--content " + (dir / "content.json"),
                                        "wait 1\nexpect profile.PlayerGold == " +
                                            std::to_string(coins["profile"]["PlayerGold"].get<int>()) +
                                            "\nexpect profile.isRateUSDone == true\n");
  EXPECT_EQ(restart.exitCode, 0) << restart.output;
}

TEST(GameLoopScriptTest, EverySecondFreeDriveResetShowsTheResetAdvertisementAndPauses) {
  TempDir dir;
  const HostRun run = RunHostBinary("--data-dir " + (dir / "data") + " --free-drive 1 --ads interstitial=fill --script " +
                                    std::string(VG_SOURCE_DIR) + "/tests/scripts/reset-ads.vgs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST(GameLoopScriptTest, AFinishedRunCannotBePausedUnderItsResults) {
  TempDir dir;
  const HostRun run =
      RunHostScript(dir.path(), "--level 1:1", "wait 4\nautodrive on\nwait 45\nexpect level.outcome == \"won\"\npress pause\n");
  EXPECT_EQ(run.exitCode, 2) << run.output;
  EXPECT_NE(run.output.find("the on-screen pause control is covered by Canvas/GameOver"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace vg::test
