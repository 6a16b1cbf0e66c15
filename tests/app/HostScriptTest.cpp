// The headless host end to end: options, script commands, expectations and exit codes.
#include <gtest/gtest.h>

#include <string>

#include "app/commands/Expectation.h"
#include "app/commands/ScriptRunner.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Runs the host binary on short scripts and judges it by exit code and printed text, then tests
// the expectation language on its own. The host tests pass through this helper, whose static
// directory is created on the first call and shared by later ones in the same test process, so a
// case should not count on an empty data directory. The last test starts no process: it hands a
// parsed state straight to CheckExpectation.
HostRun RunHost(const std::string& args, const std::string& script) {
  static TempDir dir;
  return RunHostScript(dir.path(), args, script);
}

TEST(HostScriptTest, DemoSceneRunsDelayedCallAndBlinks) {
  // The waits straddle the one-second delay: at 0.5 s the title is in the hidden half of its blink
  // and the call is still pending, and at 1.1 s the call has run once.
  const HostRun r = RunHost("--scene demo",
                         "# the demo's bell rings one second of game time after the tap\n"
                         "expect scene == \"demo\"\n"
                         "expect texts.Demo/Title == \"Vertigrade engine demo\"\n"
                         "tap Ring\n"
                         "expect texts.Demo/Message == \"Ringing in 1 s...\"\n"
                         "wait 0.5\n"
                         "expect texts.Demo/Title absent\n"
                         "wait 0.6\n"
                         "expect texts.Demo/Message == \"Delayed call ran 1 time(s)\"\n"
                         "expect buttons contains \"Demo/Ring\"\n"
                         "state\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The match has no space after the colon, so it relies on the state command printing compact
  // JSON.
  EXPECT_NE(r.output.find("\"scene\":\"demo\""), std::string::npos) << r.output;
}

TEST(HostScriptTest, FailuresExitWithTwoAndSayWhy) {
  struct Case {
    // The args text is put on a shell command line, which is why cases can use quotes and $(printf
    // ...) to produce raw bytes.
    std::string args, script, message;
  };
  const Case cases[] = {
      {"--scene demo", "expect scene == \"UIScene\"\n", "line 1: expect failed: scene is \"demo\""},
      {"--scene demo", "tap Nowhere\n", "no visible, interactable button 'Nowhere'"},
      {"--scene demo", "fly\n", "unknown command 'fly'"},
      {"--scene demo", "wait -1\n", "wait needs seconds"},
      // Numbers that are not finite: every range check is false for NaN.
      {"--scene demo", "wait nan\n", "line 1: wait needs seconds"},
      {"--scene demo", "wait -nan\n", "line 1: wait needs seconds"},
      {"--scene demo", "wait inf\n", "line 1: wait needs seconds"},
      {"", "tap SettingsButton\nslide Sensitivity nan\n", "line 2: slide needs NAME VALUE"},
      {"", "tap SettingsButton\nslide Sensitivity -infinity\n", "line 2: slide needs NAME VALUE"},
      // Bytes from the script or the command line reach the terminal escaped.
      {"--scene demo", "expect scene == " + std::string(200000, '[') + std::string(200000, ']') + "\n",
       "line 1: expect failed: expect needs a VALUE nested at most 32 levels"},
      {"--scene demo", "expect scene == caf\xe9\n", "line 1: expect failed: scene is \"demo\", expected == \"caf"},
      {"--scene demo", "fly\x1b[2J\n", "unknown command 'fly\\x1b[2J'"},
      {"\"$(printf '%s\\233\\033]0;x' --bogus)\"", "", "unknown argument '--bogus\\x9b\\x1b]0;x'"},
      {"--scene \"$(printf 'x\\033[2J')\"", "", "unknown scene 'x\\x1b[2J'"},
      {"--ads \"$(printf 'k\\033[2J=1')\"", "", "ads setting 'k\\x1b[2J'"},
      {"--bogus", "", "unknown argument '--bogus'"},
      {"--seed x", "", "--seed needs a whole number"},
      {"--scene nowhere", "", "unknown scene 'nowhere'"},
      // Options that start the game in two places at once.
      {"--level 1:2 --free-drive 1", "", "--level and --free-drive cannot be combined"},
      {"--free-drive 2 --level 1:2", "", "--level and --free-drive cannot be combined"},
      {"--scene vehicle-lab --level 1:2", "", "--scene cannot be combined with --level"},
      {"--free-drive 1 --scene demo", "", "--scene cannot be combined with --free-drive"},
      // A script runs its own frames and takes its pictures in the window only.
      {"--scene demo", "screenshot x.png\n", "line 1: screenshot needs the window: run with --window"},
      {"--screenshot x.png", "", "--script runs its own frames; drop --screenshot and --frames"},
      {"--frames 3", "", "--script runs its own frames; drop --screenshot and --frames"},
      {"--frame-times", "", "--frame-times measures the window; add --window"},
      // A line past the cap is refused when it passes it, not held whole and echoed.
      {"--scene demo", "state\nexpect scene == \"" + std::string(ScriptRunner::kMaxLineBytes, 'x') + "\"\n",
       "line 2: longer than 1048576 bytes"},
  };
  for (const Case& k : cases) {
    const HostRun r = RunHost(k.args, k.script);
    // Bad options and failed script lines share exit code 2, so the message below is what tells
    // the causes apart.
    EXPECT_EQ(r.exitCode, 2) << k.script << r.output;
    EXPECT_NE(r.output.find(k.message), std::string::npos) << "wanted: " << k.message << "\ngot: " << r.output;
    // Checked on every case, not just those that send such bytes. It compares single bytes, so a
    // UTF-8 character containing 0x9b in the output would fail too.
    for (const char raw : {'\x1b', '\x9b'}) EXPECT_EQ(r.output.find(raw), std::string::npos) << r.output;
  }
}

TEST(ExpectationTest, PathsOperatorsAndValues) {
  // One key contains a dot, which would split an unquoted path, and its value is the text "500"
  // while PlayerGold is the number 500.
  const auto state = nlohmann::json::parse(
      R"({"scene":"UIScene","profile":{"PlayerGold":500,"CarsList":[{"ID":1}]},"texts":{"Canvas/Main.Menu/Gold":"500"},"buttons":["A","B"]})");
  struct Case {
    const char* expr;
    bool ok;
  };
  // False covers both an expectation that is not met and one that can't be evaluated: CarsList has
  // one entry, so index 1 finds nothing, and ~= is no known operator.
  const Case cases[] = {
      {"scene == \"UIScene\"", true},
      {"scene == UIScene", true},  // bare words are strings
      {"profile.PlayerGold == 500", true},
      {"profile.PlayerGold >= 501", false},
      {"profile.PlayerGold < 501", true},
      {"profile.CarsList[0].ID == 1", true},
      {"profile.CarsList[1].ID == 1", false},
      {"texts.\"Canvas/Main.Menu/Gold\" == \"500\"", true},
      {"buttons contains \"B\"", true},
      {"buttons contains \"C\"", false},
      {"profile.Missing absent", true},
      {"profile exists", true},
      {"scene ~= x", false},
  };
  for (const Case& k : cases) EXPECT_EQ(CheckExpectation(state, k.expr).ok, k.ok) << k.expr;
}

}  // namespace
}  // namespace vg::test
