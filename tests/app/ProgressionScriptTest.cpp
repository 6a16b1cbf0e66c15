// The front-end progression end to end through the binary: the committed script drives a
// fresh profile from the main menu through the garage, the environment purchase and a
// video-unlocked level in one run; afterwards the save file must hold the last saved
// profile and not the choices made after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "profile/ProfileCodec.h"
#include "support/AuthoredContent.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {


std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ProgressionScriptTest, FreshProfileBuysUpgradesUnlocksAndSavesExactlyWhenItMust) {
  TempDir dir;
  // The built-in content with more starting gold, so that a car and environment 2 are
  // within reach after one rewarded video.
  nlohmann::json content = AuthoredContentJson();
  content["profile"]["PlayerGold"] = 3950;
  std::ofstream(dir / "content.json") << content.dump();

  const HostRun run = RunHostBinary("--data-dir " + (dir / "data") + " --content " + (dir / "content.json") + " --script " +
                            std::string(VG_SOURCE_DIR) + "/tests/scripts/progression.vgs");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // Environment 1, the garage's start and environment 2 each loaded the level scene.
  EXPECT_EQ(Occurrences(run.output, "couldn't be loaded"), 0u) << run.output;

  // The script ends with a state line: the profile in memory.
  const auto newline = run.output.rfind("\n{");
  const auto lastLine = newline != std::string::npos ? newline + 1 : run.output.rfind('{', 0);
  ASSERT_NE(lastLine, std::string::npos) << run.output;
  const nlohmann::json state = nlohmann::json::parse(run.output.substr(lastLine));
  const nlohmann::json& memory = state["profile"];

  const auto decoded = ProfileCodec::decode(ReadBytes(dir / "data/GameState.Gd"));
  ASSERT_TRUE(decoded.profile) << decoded.error;
  const PlayerDataSerializeable& saved = *decoded.profile;
  // The script ends on level 2's won run, whose results screen credited the rewards and saved.
  EXPECT_GT(saved.PlayerGold, 0);
  EXPECT_GT(saved.PlayerCash, 1000);
  EXPECT_TRUE(saved.isNotFirstTime);
  ASSERT_EQ(saved.CarsList.size(), 5u);
  EXPECT_EQ(saved.CarsList[0].UpgradeLevel, 1);
  EXPECT_FALSE(saved.CarsList[1].isLocked);
  EXPECT_EQ(saved.CarsList[1].UpgradeLevel, 1);
  EXPECT_TRUE(saved.CarsList[2].isLocked);
  ASSERT_EQ(saved.envioronmentList.size(), 3u);
  EXPECT_FALSE(saved.envioronmentList[1].isLocked);
  EXPECT_TRUE(saved.envioronmentList[2].isLocked);
  EXPECT_EQ(saved.LastUnlockedLevel, 3);  // the win unlocked level 3
  EXPECT_EQ(saved.currentSelectLevel, 3);
  EXPECT_EQ(saved.CurrentSelectedVehicle, 2);
  // Level 2 was played in environment 1, and the results screen saved that too.
  EXPECT_EQ(memory["CurrentEnvironment"], 1);
  EXPECT_EQ(saved.CurrentEnvironment, 1);
  EXPECT_EQ(memory["PlayerGold"], saved.PlayerGold);
  EXPECT_EQ(memory["PlayerCash"], saved.PlayerCash);
  EXPECT_EQ(memory["LastUnlockedLevel"], saved.LastUnlockedLevel);
  // Each return to the menus makes a new profile store; the last one saved for the video
  // unlock and then at the results screen.
  EXPECT_GT(state["profileSaves"].get<int>(), 1);
  EXPECT_EQ(state["scene"], "Car_Stunt_Levels");
}

}  // namespace
}  // namespace vg::test
