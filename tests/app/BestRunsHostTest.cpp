// Best runs end to end: a won timed run shows its stars and "New best" and keeps its time and
// ghost in files of their own; the next run of the level drives the ghost on the recorded
// poses; a damaged records or ghost file is kept aside and the game plays on; the settings
// switch the ghost off.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/ProfileCodec.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> States(const std::string& output) {
  std::vector<nlohmann::json> states;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line.front() == '{') states.push_back(nlohmann::json::parse(line));
  return states;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

float Distance(const nlohmann::json& a, const nlohmann::json& b) {
  float d2 = 0;
  for (int i = 0; i < 3; ++i) d2 += std::pow(a[i].get<float>() - b[i].get<float>(), 2.0f);
  return std::sqrt(d2);
}

const std::string kResults = "texts.\"Canvas/GameOver/GameOverMenu/";
// Level 3 is timed (90 s); the autodrive wins it in about 41 s, with three stars.
const std::string kWinLevel3 = "wait 4\nautodrive on\nwait 20\nstate\nwait 50\nexpect level.outcome == \"won\"\n";

TEST(BestRunsHostTest, AWonRunKeepsItsBestAndTheNextRunDrivesItsGhost) {
  TempDir dir;
  const HostRun first = RunHostScript(dir.path(), "--level 1:3",
                                      kWinLevel3 + "expect " + kResults + "Stars\" == \"\u2605\u2605\u2605\"\n" +
                                          "expect " + kResults + "NewBest/Text\" == \"New best\"\n" +
                                          "expect " + kResults + "BestTime\" contains \"Best 0:4\"\n" +
                                          "expect bestRuns.levels.\"1:3\".stars == 3\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const nlohmann::json recorded = States(first.output).at(0)["level"]["ghost"];
  ASSERT_GT(recorded["recorded"].get<int>(), 900);

  // The records live in files of their own; the profile is still a profile.
  const std::string data = dir / "data";
  EXPECT_TRUE(nlohmann::json::parse(ReadAll(data + "/BestRuns.json"))["levels"].contains("1:3"));
  EXPECT_LT(fs::file_size(data + "/Ghost-1-3.bin"), 200u * 1024);
  const std::string profile = ReadAll(data + "/GameState.Gd");
  EXPECT_TRUE(ProfileCodec::decode({reinterpret_cast<const std::uint8_t*>(profile.data()), profile.size()}).profile);

  // The same drive again: not faster, so no new best; meanwhile the ghost shows the recorded
  // pose of each step.
  const HostRun second =
      RunHostScript(dir.path(), "--level 1:3", kWinLevel3 + "expect " + kResults + "NewBest/Text\" absent\n");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  const nlohmann::json ghost = States(second.output).at(0)["level"]["ghost"];
  EXPECT_TRUE(ghost["driving"].get<bool>());
  EXPECT_TRUE(ghost["shown"].get<bool>());
  EXPECT_EQ(ghost["step"], recorded["recorded"]);
  EXPECT_LT(Distance(ghost["position"], recorded["lastRecorded"]), 0.5f);

  // The level grid shows the level's best stars, and none on a level never won.
  const std::string grid = "texts.\"Canvas/EnvironmentSelection/LevelGrid/Level";
  const HostRun menus = RunHostScript(dir.path(), "",
                                      "wait 1.5\ntap PlayButton\nwait 4\ntap LevelsButton\n"
                                      "expect " + grid + "3/BestStars\" == \"\u2605\u2605\u2605\"\n"
                                      "expect " + grid + "2/BestStars\" absent\n");
  EXPECT_EQ(menus.exitCode, 0) << menus.output;
}

TEST(BestRunsHostTest, DamagedRecordsAreKeptAsideAndTheGamePlaysOn) {
  TempDir dir;
  fs::create_directories(dir / "data");
  // A best run of level 1 whose ghost file is damaged, then records that are not JSON at all.
  std::ofstream(dir / "data/Ghost-1-1.bin") << "VGGHOST1 torn";
  std::ofstream(dir / "data/BestRuns.json") << R"({"ghost": true, "levels": {"1:1": {"time": 99, "stars": 0}}})";
  const HostRun ghostless = RunHostScript(dir.path(), "--level 1:1", "wait 2\nexpect level.ghost.driving == false\n");
  EXPECT_EQ(ghostless.exitCode, 0) << ghostless.output;
  EXPECT_EQ(ReadAll(dir / "data/Ghost-1-1.bin.damaged-1"), "VGGHOST1 torn");

  std::ofstream(dir / "data/BestRuns.json") << "{\"ghost\": tr";
  const HostRun run = RunHostScript(dir.path(), "--level 1:1",
                                    "expect bestRuns.levels == {}\nwait 4\nautodrive on\nwait 45\n"
                                    "expect level.outcome == \"won\"\n"
                                    "expect " + kResults + "NewBest/Text\" == \"New best\"\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("BestRuns.json could not be read"), std::string::npos) << run.output;
  EXPECT_EQ(ReadAll(dir / "data/BestRuns.json.damaged-1"), "{\"ghost\": tr");
  EXPECT_TRUE(nlohmann::json::parse(ReadAll(dir / "data/BestRuns.json"))["levels"].contains("1:1"));
}

TEST(BestRunsHostTest, TheSettingsSwitchTheGhostOff) {
  TempDir dir;
  ASSERT_EQ(RunHostScript(dir.path(), "--level 1:1", "wait 4\nautodrive on\nwait 45\nexpect level.outcome == \"won\"\n")
                .exitCode,
            0);
  const HostRun settings = RunHostScript(dir.path(), "",
                                         "expect bestRuns.ghost == true\ntap SettingsButton\ntap GhostToggle\n"
                                         "expect bestRuns.ghost == false\n");
  ASSERT_EQ(settings.exitCode, 0) << settings.output;
  const HostRun run = RunHostScript(dir.path(), "--level 1:1", "wait 2\nexpect level.ghost.driving == false\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

}  // namespace
}  // namespace vg::test
