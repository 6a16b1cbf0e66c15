// The analytics adapter: what each operation sends to which service, the log line of the
// level-number form, its life across scene loads, and the file the services write here.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/analytics/FileAnalyticsService.h"
#include "platform/analytics/RecordingAnalyticsService.h"
#include "platform/engine/Engine.h"
#include "services/AnalyticsScript.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Gives each test an engine with a running adapter. Scene A creates an adapter and scene B does
// not, which lets a test choose whether a load brings a second one. One recorder serves as both
// services, so the order of events across the two can be checked, and the service name in each
// event tells them apart.
class AnalyticsScriptTest : public testing::Test {
 protected:
  void SetUp() override {
    engine.RegisterScene("A", [this](Engine& e) {
      auto& a = e.CreateObject("Analytics").AddComponent<AnalyticsScript>();
      a.customEvents = recorder;
      a.eventLog = recorder;
    });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("Other"); });
    engine.LoadScene("A");
    // The requested load needs a frame to happen. Only then does the instance exist, which the
    // accessor below relies on, as it dereferences it unchecked.
    engine.RunFrame(0.02);
    ASSERT_TRUE(AnalyticsScript::instance);
  }
  // Looks the instance up on every call, so after a scene load it gives whichever adapter is
  // current.
  AnalyticsScript& adapter() { return *AnalyticsScript::instance; }

  Engine engine;
  std::shared_ptr<RecordingAnalyticsService> recorder = std::make_shared<RecordingAnalyticsService>();
};

using Events = std::vector<AnalyticsEvent>;

TEST_F(AnalyticsScriptTest, TwoArgumentFormSendsOnlyTheCustomEventAndLogsNothing) {
  // Start-up may already have logged lines, so the test compares the count before and after
  // instead of expecting an empty log.
  const std::size_t logLines = engine.log().entries().size();
  adapter().AddAnalyticsEvent("FreeGold", {{"position", "MainMenu"}});
  adapter().AddAnalyticsEvent("", {});
  EXPECT_EQ(recorder->Last(10), (Events{{"custom", "FreeGold", {{"position", "MainMenu"}}}, {"custom", "", {}}}));
  EXPECT_EQ(engine.log().entries().size(), logLines);
}

// One call must yield two events in a fixed order: the plain name with its parameters to the
// custom service, then the name with the level appended and no parameters to the logging service.
// For "level_complete" and 12 the second name is "level_complete12", which is also the text of the
// single log line.
TEST_F(AnalyticsScriptTest, LevelFormLogsThenSendsPlainCustomThenSuffixedLogging) {
  struct Case {
    const char* name;
    std::int32_t level;
    const char* suffixed;
  };
  const Case cases[] = {
      {"level_start", 1, "level_start1"},
      {"level_complete", 12, "level_complete12"},
      {"level_fail", 0, "level_fail0"},
      {"", 7, "7"},  // free mode: the event-logging name is the bare digits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffixed);
    // Recorder and log are emptied for each case; otherwise events of earlier cases would join the
    // comparison and the log would hold more than one line.
    recorder->Clear();
    engine.log().Clear();
    adapter().AddAnalyticsEvent(c.name, c.level, {{"level_index", std::to_string(c.level)}});
    EXPECT_EQ(recorder->Last(10), (Events{{"custom", c.name, {{"level_index", std::to_string(c.level)}}},
                                          {"logging", c.suffixed, {}}}));
    ASSERT_EQ(engine.log().entries().size(), 1u);
    EXPECT_EQ(engine.log().entries().back().message, c.suffixed);
  }
}

TEST_F(AnalyticsScriptTest, FirebaseFormGoesToTheLoggingServiceOnly) {
  adapter().AddFirebaseEvent("PromoClick");
  EXPECT_EQ(recorder->Last(10), (Events{{"logging", "PromoClick", {}}}));
}

TEST_F(AnalyticsScriptTest, WithoutServicesEveryFormReturnsQuietly) {
  adapter().customEvents = nullptr;
  adapter().eventLog = nullptr;
  adapter().AddAnalyticsEvent("x", {});
  adapter().AddAnalyticsEvent("x", 3, {});
  adapter().AddFirebaseEvent("x");
  EXPECT_EQ(recorder->total(), 0u);
  // The level form writes its log line even with no service set: "x" and 3 give "x3". The recorder
  // total stays 0 because the adapter no longer points at it.
  EXPECT_TRUE(engine.log().Contains("x3"));
}

TEST_F(AnalyticsScriptTest, SurvivesSceneLoadsOnceStartedAndANewerOneTakesOver) {
  // Kept as a plain address, used only to tell whether the current instance is the same object
  // after each load.
  AnalyticsScript* first = AnalyticsScript::instance.get();
  engine.LoadScene("B");
  engine.RunFrame(0.02);
  EXPECT_EQ(AnalyticsScript::instance.get(), first);
  // Another scene bringing its own adapter replaces the instance; the old one lives on.
  engine.LoadScene("A");
  engine.RunFrame(0.02);
  EXPECT_NE(AnalyticsScript::instance.get(), first);
  // Both adapters exist at this point, and only the static instance decides which one senders
  // reach.
  EXPECT_EQ(engine.FindObjectsOfType<AnalyticsScript>().size(), 2u);
}

// The parser throws on malformed text, so a broken line fails the calling test instead of being
// skipped. The vector's size equals the number of physical lines.
std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(FileAnalyticsServiceTest, WritesOneFlushedJsonObjectPerEventAndAppendsAcrossRuns) {
  TempDir dir;
  const std::string path = dir / FileAnalyticsService::kFileName;
  {
    // A fixed clock makes the time field exact, so whole objects can be compared. The enclosing
    // block closes this service before the second one opens the same path, as two separate runs
    // would.
    FileAnalyticsService file(path, [] { return 1700000000.5; });
    file.CustomEvent("SelectEnviroment", {{"Enviroment", "2"}});
    // Readable while the service is still open: every event is flushed.
    ASSERT_EQ(ReadLines(path).size(), 1u);
    file.LogEvent("level_start12");
  }
  {
    FileAnalyticsService again(path, [] { return 1700000001.0; });
    again.CustomEvent("Rate Us", {});
  }
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"service":"custom","name":"SelectEnviroment",
      "parameters":{"Enviroment":"2"},"time":1700000000.5})"));
  // An event without parameters still carries the field, as an empty object.
  EXPECT_EQ(lines[1], nlohmann::json::parse(R"({"service":"logging","name":"level_start12","parameters":{},
      "time":1700000000.5})"));
  EXPECT_EQ(lines[2]["name"], "Rate Us");
}

TEST(FileAnalyticsServiceTest, TextThatIsNotUtf8OrNeedsEscapingStaysOneValidLine) {
  TempDir dir;
  const std::string path = dir / FileAnalyticsService::kFileName;
  FileAnalyticsService file(path);
  // The byte ff can never occur in UTF-8, and c3 opens a sequence that nothing completes. The
  // first comes back as the replacement character, bytes EF BF BD. The newline is escaped in the
  // file, so the event stays on one line and parsing restores it.
  file.CustomEvent("bad\xff\n\"name", {{"k\x01", "v\xc3"}});
  const auto lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD\n\"name");
  // No clock was passed, so this checks the default one: the value must be of the size of
  // present-day seconds since 1970.
  EXPECT_GT(lines[0]["time"].get<double>(), 1.6e9);
}

TEST(FileAnalyticsServiceTest, AnUnwritablePathDropsEventsAndTouchesNothing) {
  // The data directory's place is taken by a file: the service cannot open its own, drops
  // the events, and leaves that file as it was.
  TempDir dir;
  const std::string blocker = dir / "data";
  std::ofstream(blocker) << "keep";
  FileAnalyticsService file(blocker + "/" + FileAnalyticsService::kFileName, [] { return 1.0; });
  file.CustomEvent("x", {});
  file.LogEvent("y");
  std::ifstream in(blocker);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

// Sends kKeep + 5 events named from "0" upwards. The oldest five, "0" to "4", are dropped, so "5"
// is at the front, while the total still counts them. The same follower is given for both
// services, and its equal total shows that each event is passed on once, not twice.
TEST(RecordingAnalyticsServiceTest, KeepsTheLatestEventsCountsAllAndPassesThemOn) {
  auto next = std::make_shared<RecordingAnalyticsService>();
  RecordingAnalyticsService recorder(next, next);
  for (std::size_t i = 0; i < RecordingAnalyticsService::kKeep + 5; ++i) recorder.LogEvent(std::to_string(i));
  EXPECT_EQ(recorder.total(), RecordingAnalyticsService::kKeep + 5);
  EXPECT_EQ(recorder.events().size(), RecordingAnalyticsService::kKeep);
  EXPECT_EQ(recorder.events().front().name, "5");
  EXPECT_EQ(next->total(), RecordingAnalyticsService::kKeep + 5);
}

}  // namespace
}  // namespace vg::test
