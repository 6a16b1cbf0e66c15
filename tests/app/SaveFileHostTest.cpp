// Save files that a hostile user or an unlucky machine leaves behind, end to end: whatever stands
// in their place, the game starts promptly, keeps the odd file aside, and never makes it the backup.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

namespace fs = std::filesystem;

// As RunHostScript, but a game that hangs is stopped after a minute instead of hanging the test.
HostRun RunWithin(const std::string& dir, const std::string& script) {
  const std::string scriptPath = dir + "/script.txt";
  std::ofstream(scriptPath) << script;
  return RunHostBinary("--data-dir " + dir + "/data --script " + scriptPath, Capture::Both, 60);
}

fs::file_type TypeOf(const std::string& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type();
}

const char* kStartsOnDefaults =
    "expect profile.PlayerGold == 500\n"
    "expect texts.Canvas/MainMenu/GoldText == \"500\"\n";

// A FIFO where a save file should be once hung the game at start for ever: opening it waited for
// a writer. It is kept aside as any damaged file is, and the backup or the defaults follow.
TEST(SaveFileHostTest, AFifoInPlaceOfASaveIsKeptAsideAndTheGameStarts) {
  struct Case {
    const char* name;
    std::string fifoAt;  // where the FIFO stands, relative to the data directory
    std::string keptAs;  // where it is kept afterwards
    bool linked;         // GameState.Gd is a symbolic link to a FIFO elsewhere
  };
  const Case cases[] = {
      {"profile", "GameState.Gd", "GameState.Gd.damaged-1", false},
      {"promotions", "Promodata.Gd", "Promodata.Gd.damaged-1", false},
      {"backup of a damaged profile", "GameState.Gd.bak", "GameState.Gd.bak.damaged-1", false},
      {"link to a FIFO", "../elsewhere", "GameState.Gd.damaged-1", true},
      {"analytics file", "analytics.jsonl", "analytics.jsonl", false},  // left alone; events are dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string data = dir / "data";
    fs::create_directory(data);
    ASSERT_EQ(::mkfifo((data + "/" + c.fifoAt).c_str(), 0600), 0);
    if (c.linked) fs::create_symlink(data + "/" + c.fifoAt, data + "/GameState.Gd");
    if (c.fifoAt == "GameState.Gd.bak") WriteBytes(data + "/GameState.Gd", {0, 1, 2});

    const HostRun r = RunWithin(dir.path(), kStartsOnDefaults);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    if (c.fifoAt != "analytics.jsonl") {
      EXPECT_NE(r.output.find("not a regular file"), std::string::npos) << r.output;
    }
    EXPECT_EQ(TypeOf(data + "/" + c.keptAs), c.linked ? fs::file_type::symlink : fs::file_type::fifo);
    EXPECT_EQ(TypeOf(data + "/GameState.Gd"), fs::file_type::regular);
    EXPECT_EQ(TypeOf(data + "/Promodata.Gd"), fs::file_type::regular);
    EXPECT_NE(TypeOf(data + "/GameState.Gd.bak"), fs::file_type::fifo) << "a damaged file never becomes the backup";
  }
}

// A save that is a link to /dev/zero, or far too large, is damaged: after the fall-back to the
// defaults it lives on under its damaged-N name only, and the saves that follow never make it
// the backup.
TEST(SaveFileHostTest, ADamagedSaveNeverBecomesTheBackup) {
  TempDir dir;
  const std::string data = dir / "data";
  fs::create_directory(data);
  fs::create_symlink("/dev/zero", data + "/GameState.Gd");
  const std::string big = data + "/Promodata.Gd";
  { std::ofstream(big) << "x"; }
  fs::resize_file(big, std::uintmax_t{1} << 30);  // sparse: 1 GB of nothing

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "first start" : "second start");
    const HostRun r = RunWithin(dir.path(), kStartsOnDefaults);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(TypeOf(data + "/GameState.Gd.damaged-1"), fs::file_type::symlink);
    EXPECT_EQ(fs::file_size(data + "/Promodata.Gd.damaged-1"), std::uintmax_t{1} << 30);
    for (const char* name : {"GameState.Gd", "Promodata.Gd"}) {
      const std::string path = data + "/" + name;
      EXPECT_EQ(TypeOf(path), fs::file_type::regular);
      EXPECT_LT(fs::file_size(path), 100000u);
      if (TypeOf(path + ".bak") != fs::file_type::not_found) {
        EXPECT_EQ(TypeOf(path + ".bak"), fs::file_type::regular);
        EXPECT_LT(fs::file_size(path + ".bak"), 100000u);
      }
    }
    EXPECT_FALSE(FileExists(data + "/GameState.Gd.damaged-2"));
  }
}

}  // namespace
}  // namespace vg::test
