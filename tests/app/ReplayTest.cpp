// One script and one seed replay byte for byte through the binary: standard output, the
// analytics file (its times come from the virtual clock under --script) and both save files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AuthoredContent.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReplayTest, OneScriptAndSeedGiveIdenticalOutputAnalyticsAndSaves) {
  TempDir dir;
  nlohmann::json content = AuthoredContentJson();
  content["profile"]["PlayerGold"] = 3950;  // what the progression script expects
  std::ofstream(dir / "content.json") << content.dump();
  auto run = [&](const std::string& data, const std::string& seed) {
    return RunHostBinary("--data-dir " + (dir / data) + " --seed " + seed + " --content " + (dir / "content.json") +
                             " --script " + std::string(VG_SOURCE_DIR) +
                             "/tests/scripts/progression.vgs",
                         Capture::StandardOutput);
  };
  const HostRun first = run("a", "7"), second = run("b", "7");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(second.exitCode, 0) << second.output;
  EXPECT_EQ(first.output, second.output);
  for (const char* file : {"analytics.jsonl", "GameState.Gd", "Promodata.Gd"}) {
    SCOPED_TRACE(file);
    const std::string a = ReadText(dir / (std::string("a/") + file));
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadText(dir / (std::string("b/") + file)));
  }
  // Event times are seconds of the run, not of the calendar.
  std::ifstream events(dir / "a/analytics.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(events, line));
  EXPECT_LT(nlohmann::json::parse(line)["time"].get<double>(), 3600.0) << line;
}

}  // namespace
}  // namespace vg::test
