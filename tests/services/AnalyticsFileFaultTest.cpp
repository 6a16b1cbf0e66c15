// The analytics file under faults: a torn last line found on opening is kept aside and cut
// off, and a full disk leaves whole lines only, with the loss logged once.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/FileAnalyticsService.h"
#include "platform/engine/Log.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line is one JSON object, as `jq . analytics.jsonl` needs; returns their names.
std::vector<std::string> EventNames(const std::string& path) {
  const std::string text = ReadAll(path);
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "torn last line in " << path;
  std::vector<std::string> names;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto event = nlohmann::json::parse(line, nullptr, false);
    EXPECT_TRUE(event.is_object()) << "not a JSON object: " << line;
    if (event.is_object()) names.push_back(event["name"]);
  }
  return names;
}

// Log lines that hold `part`.
std::size_t LinesWith(const Log& log, const std::string& part) {
  std::size_t n = 0;
  for (const LogEntry& e : log.entries()) n += e.message.find(part) != std::string::npos;
  return n;
}

const std::string kWholeLine = R"({"service":"custom","name":"old","parameters":{},"time":1})" "\n";

TEST(AnalyticsFileFaultTest, ATornLastLineIsKeptAsideAndCutOffWhenTheFileIsOpened) {
  struct Case {
    const char* what;
    std::string before;     // the file as an earlier run left it
    std::string tail;       // the bytes that must be set aside, empty when none
    std::vector<std::string> names;  // the events the file then holds
  };
  const std::vector<Case> cases = {
      {"whole lines", kWholeLine + kWholeLine, "", {"old", "old", "new"}},
      {"a cut-off event after whole ones", kWholeLine + R"({"service":"cus)", R"({"service":"cus)", {"old", "new"}},
      {"no whole line at all", R"({"name":"ne)", R"({"name":"ne)", {"new"}},
      {"an empty file", "", "", {"new"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir / FileAnalyticsService::kFileName;
    std::ofstream(path, std::ios::binary) << c.before;
    Log log;
    {
      FileAnalyticsService file(path, [] { return 2.0; }, &log);
      ASSERT_TRUE(file.open());
      file.LogEvent("new");
    }
    EXPECT_EQ(EventNames(path), c.names);
    const std::string kept = path + ".damaged-1";
    EXPECT_EQ(std::filesystem::exists(kept), !c.tail.empty());
    if (!c.tail.empty()) {
      EXPECT_EQ(ReadAll(kept), c.tail);
      EXPECT_EQ(LinesWith(log, "was kept as " + kept), 1u);
    }
  }
}

TEST(AnalyticsFileFaultTest, AnEarlierDamagedCopyIsNeverOverwritten) {
  TempDir dir;
  const std::string path = dir / FileAnalyticsService::kFileName;
  std::ofstream(path + ".damaged-1") << "first";
  std::ofstream(path, std::ios::binary) << kWholeLine << "{\"second";
  { FileAnalyticsService file(path); }
  EXPECT_EQ(ReadAll(path + ".damaged-1"), "first");
  EXPECT_EQ(ReadAll(path + ".damaged-2"), "{\"second");
  EXPECT_EQ(ReadAll(path), kWholeLine);
}

// Holds the file size limit for the test's process, as a full disk would: writes past it are
// cut short and then fail (with the signal that would end the process ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    Set(bytes);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  void Set(rlim_t bytes) {
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  void Lift() { setrlimit(RLIMIT_FSIZE, &saved_); }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(AnalyticsFileFaultTest, AFullDiskLeavesWholeLinesOnlyAndIsLoggedOnce) {
  TempDir dir;
  const std::string path = dir / FileAnalyticsService::kFileName;
  Log log;
  FileAnalyticsService file(path, [] { return 3.0; }, &log);
  file.LogEvent("fits");
  const auto fitted = std::filesystem::file_size(path);
  {
    // Room for a part of the next line only.
    FileSizeLimit full(fitted + 20);
    file.LogEvent("cut short");
    file.CustomEvent("cut short too", {{"key", "value"}});
    full.Lift();
    file.LogEvent("after");
  }
  EXPECT_EQ(EventNames(path), (std::vector<std::string>{"fits", "after"}));
  EXPECT_EQ(LinesWith(log, "analytics: events could not be written to " + path), 1u);
}

}  // namespace
}  // namespace vg::test
