// The vertigrade binary end to end: a fresh process starts on the main menu with the
// authored balances and the shared static state at its process-start values; the back key
// leads to the exit dialog, whose confirm button ends the host with exit code 0; events
// reach the analytics file in the data directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {


// Runs the host program on short scripts and judges it by exit code, printed state and the files
// it leaves. Each test has its own process and an empty directory, so no saved profile or static
// value carries over from another test. Within a script each line sees the state left by the lines
// before it, so the order of taps and expects matters. What a script does not check is read after
// the process has ended.
TEST(GameHostTest, AFreshProcessStartsOnTheMainMenuWithStartValues) {
  TempDir dir;
  const HostRun r = RunHostScript(dir.path(), "",
                              "expect scene == \"UIScene\"\n"
                              "expect menu.screen == \"MAIN_MENU\"\n"
                              "expect menu.history == [\"MAIN_MENU\"]\n"
                              "expect texts.Canvas/MainMenu/GoldText == \"500\"\n"
                              "expect texts.Canvas/MainMenu/CashText == \"2000\"\n"
                              "expect texts.Canvas/MainMenu/RankText == \"1\"\n"
                              "expect profile.CarsList[4].UnlockPrice == 10000\n"
                              "expect profile.envioronmentList[2].isLocked == true\n"
                              "expect device.volume == 1.0\n"
                              "expect device.qualityLevel == 1\n"
                              "expect device.controlScheme == \"TouchScreen\"\n"
                              "state\n");
  // Parsing needs the printed state, so a failed script stops the test here and shows its output.
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Parses from the first brace to the end of the output. The state command is last in the script
  // because nlohmann refuses any other text after the object.
  const nlohmann::json state = nlohmann::json::parse(r.output.substr(r.output.find('{')));
  const nlohmann::json expected = nlohmann::json::parse(R"({
    "MConstants": {"CurrentLevelNumber": 6, "CurrentGameMode": "LEVEL", "isGameOver": false,
      "isPlayerWin": false, "isTimeOver": false, "isGameStarted": false, "isPassengerPicked": false,
      "isPassengerMissed": false, "Env_1": "Car_Stunt_Levels", "Env_2": "Car_Stunt_Levels",
      "Env_3": "Car_Stunt_Levels",
      "RATE_US": "https://play.google.com/store/apps/details?id=com.korvanta.vertigrade"},
    "MainMenuManager": {"isGoToGrage": false, "isGoToCampaign": false, "isRankUp": false}})");
  // Walks the expected fields only, so a static field added later does not fail the test.
  for (const auto& [owner, fields] : expected.items())
    for (const auto& [name, value] : fields.items())
      EXPECT_EQ(state["statics"][owner][name], value) << owner << "." << name;
  // The script only looks and never acts, so running the game is enough to create both files.
  EXPECT_TRUE(FileExists(dir / "data/GameState.Gd"));
  EXPECT_TRUE(FileExists(dir / "data/Promodata.Gd"));
}

TEST(GameHostTest, ConfirmingTheExitDialogEndsTheHostWithZero) {
  TempDir dir;
  // Cancelling first shows that the dialog can close without ending the game and that back opens
  // it again. The last expect is false on purpose: if the host ran on after the confirm tap, that
  // line would fail and the exit code would not be 0.
  const HostRun r = RunHostScript(dir.path(), "",
                              "back\n"
                              "expect menu.exitDialog == true\n"
                              "tap ExitCancelButton\n"
                              "expect menu.exitDialog == false\n"
                              "back\n"
                              "tap ExitConfirmButton\n"
                              "# never reached: the host has ended\n"
                              "expect scene == \"nowhere\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(GameHostTest, EventsAreAppendedToTheAnalyticsFileAndReported) {
  TempDir dir;
  const HostRun r = RunHostScript(dir.path(), "",
                              "tap PlayButton\n"
                              "expect menu.screen == \"MODE_SELCT_MENU\"\n"
                              "expect analytics.count >= 1\n"
                              "expect analytics.last contains {\"service\":\"custom\",\"name\":\"MainMenuPlay\","
                              "\"parameters\":{}}\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The process has ended by now, so its writes to the file are over.
  std::ifstream in(dir / "data/analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // Every line must be a complete JSON value by itself; parse throws on a broken one, which fails
  // the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  // Other events may stand before or after the wanted one, so the whole file is searched. The time
  // differs between runs and is checked only for being a number.
  bool found = false;
  for (const nlohmann::json& l : lines)
    found = found || (l["service"] == "custom" && l["name"] == "MainMenuPlay" && l["parameters"].empty() &&
                      l["time"].is_number());
  EXPECT_TRUE(found) << lines.size() << " lines";
}

}  // namespace
}  // namespace vg::test
