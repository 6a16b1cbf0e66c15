// Engine services: data directory, links, log sinks, quality levels and the back key.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/DataPath.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Checks services around the game loop by setting an input and reading back what the engine
// recorded or returned. This first test changes environment variables of the whole process, so it
// saves XDG_DATA_HOME and puts it back before going on to the paths set on an engine. The later
// tests use their own engine, with a link opener, a log sink or a component that watches for the
// key.
TEST(DataPathTest, DefaultIsTheUsersDataDirectoryWithoutTrailingSeparator) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied into a string because a later setenv or unsetenv may invalidate the pointer getenv
  // returned.
  const std::string saved = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/home/p/.data/", 1);
  EXPECT_EQ(DefaultPersistentDataPath(), "/home/p/.data/vertigrade");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  EXPECT_EQ(DefaultPersistentDataPath(), std::string(std::getenv("HOME")) + "/.local/share/vertigrade");
  if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);

  EngineSettings settings;
  settings.persistentDataPath = "/tmp/save//";
  Engine e(settings);
  EXPECT_EQ(e.persistentDataPath(), "/tmp/save");
  e.SetPersistentDataPath("/var/x/");
  // With trailing separators removed, a caller can append "/" and a file name without doubling the
  // separator.
  EXPECT_EQ(e.persistentDataPath() + "/GameState.Gd", "/var/x/GameState.Gd");
}

class FailingOpener : public LinkOpener {
 public:
  std::vector<std::string> seen;
  bool Open(const std::string& url) override {
    seen.push_back(url);
    // Reports failure for every link, so the test also reaches the branch that logs the refusal.
    return false;
  }
};

TEST(EngineServicesTest, OpenUrlRecordsAndHandsTheLinkOverUnchanged) {
  auto opener = std::make_shared<FailingOpener>();
  EngineSettings settings;
  settings.linkOpener = opener;
  Engine e(settings);
  // Holds characters a shell would interpret, so any quoting, escaping or splitting on the way
  // would show up as a difference.
  const std::string tricky = "https://example.test/a?b=1&c=$(rm -rf ~);d";
  e.OpenURL(tricky);
  EXPECT_EQ(e.openedUrls(), std::vector<std::string>{tricky});
  EXPECT_EQ(opener->seen, std::vector<std::string>{tricky});
  EXPECT_TRUE(e.log().Contains("The system did not open the link " + tricky));
}

TEST(EngineServicesTest, LogSinksSeeEveryLevel) {
  Engine e;
  std::vector<std::pair<LogLevel, std::string>> seen;
  // The message arrives as a view, so the sink copies it to keep the text after the call.
  e.log().AddSink([&](LogLevel l, std::string_view m) { seen.emplace_back(l, std::string(m)); });
  e.log().Info("a");
  e.log().Warning("b");
  e.log().Error("c");
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], std::make_pair(LogLevel::Warning, std::string("b")));
  EXPECT_EQ(e.log().Count("c"), 1u);
}

TEST(EngineServicesTest, QualityLevelsClampAndBackKeyLastsOneFrame) {
  Engine e;
  e.quality().SetQualityLevel(5, true);
  EXPECT_EQ(e.quality().GetQualityLevel(), 5);
  EXPECT_EQ(e.quality().current().name, "Ultra");
  // Levels above the highest are clamped: 9 gives 5.
  e.quality().SetQualityLevel(9);
  EXPECT_EQ(e.quality().GetQualityLevel(), 5);

  class BackWatcher : public Component {
   public:
    int downs = 0;
    // The bool adds 1 in a frame where the key went down and 0 otherwise.
    void Update() override { downs += engine().input().GetKeyDown(KeyCode::Escape); }
  };
  auto& w = e.CreateObject("w").AddComponent<BackWatcher>();
  e.RunFrame(0.016);
  e.input().PressKey(KeyCode::Escape);
  EXPECT_EQ(w.downs, 0);  // takes effect in the next frame
  // The press counts in the first of these two frames and must be gone in the second, so the total
  // stays 1.
  e.RunFrame(0.016);
  e.RunFrame(0.016);
  EXPECT_EQ(w.downs, 1);
}

}  // namespace
}  // namespace vg
