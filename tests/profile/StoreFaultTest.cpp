// The stores over a file layer that fails, tears or "crashes" at each operation in turn: the
// next start finds the old or the new save, byte for byte, and never falls back to defaults.
// Files that cannot be read, and damaged files that cannot be kept aside, are never saved over.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/DurableFile.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "profile/CodecCases.h"
#include "profile/StoreScene.h"

namespace vg {
namespace {

using Fault = FaultyFileSystem::Fault;
using test::ReadBytes;
using test::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

class StoreFaultTest : public test::StoreTest {
 protected:
  void Clear() {
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
  }
  PosixFileSystem real_;
  FaultyFileSystem faulty_{real_};
};

TEST_F(StoreFaultTest, EveryFaultDuringASaveLeavesTheOldOrTheNewProfile) {
  const auto saveGold = [this](std::int32_t gold) {
    profile().PlayerGold = gold;
    PlayerDataController::Instance->Save();
  };
  Start();
  saveGold(1000);
  const Bytes oldBytes = ReadBytes(ProfilePath());
  {
    test::UseFileSystem use(faulty_);
    faulty_.Arm(Fault::None, 0);
    saveGold(2000);
  }
  const Bytes newBytes = ReadBytes(ProfilePath());
  const std::size_t operations = faulty_.Operations();

  for (Fault fault : {Fault::Fail, Fault::Crash, Fault::TornCrash}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " + std::to_string(n));
      Clear();
      Start();
      saveGold(1000);
      ASSERT_EQ(Errors(), 0u);
      {
        test::UseFileSystem use(faulty_);
        faulty_.Arm(fault, n);
        saveGold(2000);
      }
      const bool reported = Errors() == 1;
      EXPECT_TRUE(reported || fault == Fault::Fail) << "a crashed save cannot pass for a good one";

      Start();
      const Bytes found = ReadBytes(ProfilePath());
      EXPECT_TRUE(found == oldBytes || found == newBytes) << found.size() << " bytes";
      EXPECT_EQ(profile().PlayerGold, found == newBytes ? 2000 : 1000);
      if (!reported) {
        EXPECT_EQ(found, newBytes);
      }
      EXPECT_EQ(Errors(), 0u) << "nothing needed recovery";
    }
  }
}

TEST_F(StoreFaultTest, EveryFaultDuringTheFirstStartStillGivesTheDefaults) {
  {
    test::UseFileSystem use(faulty_);
    faulty_.Arm(Fault::None, 0);
    Start();
  }
  const std::size_t operations = faulty_.Operations();
  const Bytes profileBytes = ReadBytes(ProfilePath());
  const Bytes promoBytes = ReadBytes(PromoPath());

  for (Fault fault : {Fault::Fail, Fault::Crash, Fault::TornCrash}) {
    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " + std::to_string(n));
      Clear();
      {
        test::UseFileSystem use(faulty_);
        faulty_.Arm(fault, n);
        Start();
      }
      EXPECT_EQ(profile(), codec_cases::defaultProfile()) << "the store holds the defaults either way";
      Start();
      EXPECT_EQ(ReadBytes(ProfilePath()), profileBytes);
      EXPECT_EQ(ReadBytes(PromoPath()), promoBytes);
      EXPECT_EQ(Errors(), 0u);
    }
  }
}

// Permission denied, too many open files, an I/O error: the store runs on the defaults, says
// why, and saves nothing, so the next start without the fault finds the profile as it was.
TEST_F(StoreFaultTest, AProfileThatCannotBeReadIsNeverSavedOver) {
  struct Case {
    const char* name;
    bool damagedMain, denyMain, denyBackup;
  };
  const Case cases[] = {
      {"file denied", false, true, false},
      {"file and backup denied", false, true, true},
      {"damaged file, backup denied", true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Start();
    profile().PlayerGold = 1234;
    PlayerDataController::Instance->Save();
    PlayerDataController::Instance->Save();  // the backup holds it too
    if (c.damagedMain) WriteBytes(ProfilePath(), {0, 1, 2});
    const Bytes main = ReadBytes(ProfilePath());
    const Bytes backup = ReadBytes(DurableFile::BackupPath(ProfilePath()));
    {
      test::UseFileSystem use(faulty_);
      faulty_.Arm(Fault::None, 0);
      if (c.denyMain) faulty_.DenyReads(ProfilePath(), "Permission denied");
      if (c.denyBackup) faulty_.DenyReads(DurableFile::BackupPath(ProfilePath()), "Permission denied");
      Engine& engine = Start();
      EXPECT_EQ(profile(), codec_cases::defaultProfile());
      ASSERT_EQ(Errors(), 1u);
      std::string error;
      for (const LogEntry& e : engine.log().entries())
        if (e.level == LogLevel::Error) error = e.message;
      EXPECT_NE(error.find(ProfilePath()), std::string::npos) << error;
      EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
      EXPECT_NE(error.find("nothing is saved in this run"), std::string::npos) << error;
      profile().PlayerGold = 7;
      PlayerDataController::Instance->Save();
      faulty_.DenyReads(ProfilePath(), "");
      faulty_.DenyReads(DurableFile::BackupPath(ProfilePath()), "");
    }
    EXPECT_EQ(ReadBytes(ProfilePath()), main);
    EXPECT_EQ(ReadBytes(DurableFile::BackupPath(ProfilePath())), backup);
    EXPECT_FALSE(test::FileExists(DurableFile::DamagedPath(ProfilePath(), 1)));

    Start();
    EXPECT_EQ(profile().PlayerGold, 1234);
  }
}

// A damaged profile that cannot be kept aside (every damaged-N name is taken) stays where it is:
// the game runs on what it could read, and no save turns the damaged file into the backup.
TEST_F(StoreFaultTest, ADamagedProfileThatCannotBeKeptIsNeverSavedOver) {
  for (const bool goodBackup : {true, false}) {
    SCOPED_TRACE(goodBackup ? "good backup" : "no backup");
    Clear();
    Start();
    profile().PlayerGold = 1234;
    PlayerDataController::Instance->Save();
    PlayerDataController::Instance->Save();
    if (!goodBackup) std::filesystem::remove(DurableFile::BackupPath(ProfilePath()));
    const Bytes backup = ReadBytes(DurableFile::BackupPath(ProfilePath()));
    const Bytes damaged = {0, 1, 2};
    WriteBytes(ProfilePath(), damaged);
    for (int n = 1; n <= DurableFile::kMaxDamagedCopies; ++n)
      WriteBytes(DurableFile::DamagedPath(ProfilePath(), n), {9});

    Start();
    EXPECT_EQ(profile().PlayerGold, goodBackup ? 1234 : 500);
    for (int save = 0; save < 2; ++save) PlayerDataController::Instance->Save();
    EXPECT_EQ(ReadBytes(ProfilePath()), damaged);
    EXPECT_EQ(ReadBytes(DurableFile::BackupPath(ProfilePath())), backup);
  }
}

}  // namespace
}  // namespace vg
