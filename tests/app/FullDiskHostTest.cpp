// A disk that fills up between two runs, end to end: the results screen tells the player that
// the run's progress could not be saved, the profile stays as last saved, and the analytics
// file keeps whole lines only.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "level/GameOverMenuManager.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the game with files held under `kilobytes` each, as a full disk would hold them: the
// write that would pass the limit is cut short and fails (the signal that would end the
// process is ignored, as a full disk sends none).
HostRun RunOnFullDisk(const std::string& args, int kilobytes) {
  HostRun r;
  const std::string command = "bash -c \"trap '' XFSZ; ulimit -f " + std::to_string(kilobytes) + "; exec timeout 120 " +
                              VG_HOST_BINARY + " " + args + "\" 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kNotSaved = "texts.\"Canvas/GameOver/GameOverMenu/NotSaved/Text\"";

TEST(FullDiskHostTest, AWonRunOnAFullDiskSaysItsProgressWasNotSaved) {
  TempDir dir;
  const std::string win = "wait 4\nautodrive on\nwait 45\nexpect level.outcome == \"won\"\n";
  // A first run with room: won and saved, and no notice.
  const HostRun first = RunHostScript(dir.path(), "--level 1:1", win + "expect " + kNotSaved + " absent\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  const std::string save = dir / "data/GameState.Gd";
  const std::string analytics = dir / "data/analytics.jsonl";
  const std::string savedBefore = ReadAll(save);
  ASSERT_GT(savedBefore.size(), 1024u);

  std::ofstream(dir / "script.txt") << win << "expect " << kNotSaved << " == \"" << GameOverMenuManager::kNotSavedText
                                    << "\"\n";
  const HostRun full =
      RunOnFullDisk("--data-dir " + (dir / "data") + " --level 1:1 --script " + (dir / "script.txt"), 1);
  EXPECT_EQ(full.exitCode, 0) << full.output;
  EXPECT_EQ(ReadAll(save), savedBefore) << "the profile stays as last saved";
  const std::string events = ReadAll(analytics);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), '\n');
  std::istringstream lines(events);
  for (std::string line; std::getline(lines, line);)
    EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
}

}  // namespace
}  // namespace vg::test
