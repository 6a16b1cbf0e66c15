// The README's examples hold: every `expect` example passes on a fresh start, every
// `--ads` example is accepted, and every option it lists is one the binary knows.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

std::string Readme() {
  std::ifstream in(std::string(VG_SOURCE_DIR) + "/README.md");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The inline code spans of the README that match `pattern`, in order, without repeats.
std::vector<std::string> Spans(const std::string& pattern) {
  const std::string text = Readme();
  const std::regex span("`([^`\n]+)`"), wanted(pattern);
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), span); it != std::sregex_iterator(); ++it) {
    const std::string code = (*it)[1];
    if (std::regex_match(code, wanted) && seen.insert(code).second) out.push_back(code);
  }
  return out;
}

TEST(ReadmeTest, EveryExpectExampleHoldsOnAFreshStart) {
  // `expect PATH OP VALUE` is the syntax line, not an example.
  const std::vector<std::string> examples = Spans("expect (?!PATH).+");
  ASSERT_GE(examples.size(), 3u);
  std::string script;
  for (const std::string& e : examples) script += e + "\n";
  TempDir dir;
  const HostRun r = RunHostScript(dir.path(), "", script);
  EXPECT_EQ(r.exitCode, 0) << script << r.output;
}

TEST(ReadmeTest, EveryAdsExampleIsAccepted) {
  const std::vector<std::string> examples = Spans("--ads [a-z_]+=[a-z0-9.]+");
  ASSERT_GE(examples.size(), 3u);
  TempDir dir;
  for (const std::string& e : examples) {
    const HostRun r = RunHostScript(dir.path(), e, "quit\n");
    EXPECT_EQ(r.exitCode, 0) << e << "\n" << r.output;
  }
}

TEST(ReadmeTest, EveryListedOptionIsKnownToTheBinary) {
  const HostRun help = RunHostBinary("--help");
  ASSERT_EQ(help.exitCode, 0) << help.output;
  const std::vector<std::string> options = Spans("--[a-z-]+( [A-Z=]+)?");
  ASSERT_GE(options.size(), 8u);
  for (const std::string& o : options)
    EXPECT_NE(help.output.find("  " + o), std::string::npos) << o << " is not in\n" << help.output;
}

}  // namespace
}  // namespace vg::test
