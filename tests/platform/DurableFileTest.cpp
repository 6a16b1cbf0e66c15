// Durable saves: every fault at every operation of a save, or of a recovery, leaves a file that
// the next start reads as the old or the new content, and damaged files are recovered, not lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>

#include "platform/files/DurableFile.h"
#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "support/TempDir.h"

namespace vg {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Fault = FaultyFileSystem::Fault;
using Status = DurableFile::LoadStatus;
using test::FileExists;
using test::ReadBytes;
using test::WriteBytes;

Bytes Payload(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

// Saves of different lengths, so that a torn or mixed file cannot pass for a whole one.
const Bytes kOlder = Payload(2600, 11);
const Bytes kOld = Payload(3000, 23);
const Bytes kNew = Payload(1200, 37);
const Bytes kNewer = Payload(1800, 41);
const Bytes kGarbage = {0xde, 0xad, 0xbe, 0xef};

// Stands in for the decoder: only whole saves made by these tests are valid.
std::optional<std::string> Validate(std::span<const std::uint8_t> bytes) {
  for (const Bytes* good : {&kOlder, &kOld, &kNew, &kNewer})
    if (std::ranges::equal(bytes, *good)) return std::nullopt;
  return "not a complete save (" + std::to_string(bytes.size()) + " bytes)";
}

// What a power loss could undo, judged from the order of operations: renaming a file whose last
// write was not flushed, taking over a name before the damaged content's new name is synced,
// or a last rename that no directory sync follows.
std::vector<std::string> PowerLossHazards(const std::vector<FaultyFileSystem::Step>& trace) {
  std::vector<std::string> hazards;
  std::set<std::string> unflushed;
  std::set<std::string> unsyncedKeeps;
  bool renameUnsynced = false;
  for (const auto& step : trace) {
    if (step.op == "write") {
      unflushed.insert(step.path);
    } else if (step.op == "fsync") {
      unflushed.erase(step.path);
    } else if (step.op == "syncdir") {
      unsyncedKeeps.clear();
      renameUnsynced = false;
    } else if (step.op == "link" && step.other.find(".damaged-") != std::string::npos) {
      unsyncedKeeps.insert(step.path);
    } else if (step.op == "rename") {
      if (unflushed.contains(step.path)) hazards.push_back("renamed unflushed " + step.path);
      if (unsyncedKeeps.contains(step.other)) hazards.push_back("replaced " + step.other + " before its copy was synced");
      renameUnsynced = true;
    }
  }
  if (renameUnsynced) hazards.push_back("last rename not synced");
  return hazards;
}

class DurableFileTest : public testing::Test {
 protected:
  DurableFile::LoadResult Restart() { return DurableFile(real_).Load(path_, Validate); }

  // Every file in the directory except the main one, the backup and the temporaries.
  std::vector<std::string> DamagedCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        names.push_back(entry.path().string());
    std::ranges::sort(names);
    return names;
  }

  test::TempDir dir_;
  std::string path_ = dir_ / "GameState.Gd";
  std::string backup_ = DurableFile::BackupPath(path_);
  PosixFileSystem real_;
};

TEST_F(DurableFileTest, SaveReplacesTheFileAndKeepsThePreviousOneAsBackup) {
  DurableFile file(real_);
  ASSERT_TRUE(file.Save(path_, kOld).ok());
  EXPECT_FALSE(FileExists(backup_));
  ASSERT_TRUE(file.Save(path_, kNew).ok());
  ASSERT_TRUE(file.Save(path_, kNewer).ok());
  EXPECT_EQ(ReadBytes(path_), kNewer);
  EXPECT_EQ(ReadBytes(backup_), kNew);
  EXPECT_FALSE(FileExists(DurableFile::TempPath(path_)));
  EXPECT_FALSE(FileExists(backup_ + ".tmp"));

  const auto loaded = Restart();
  EXPECT_EQ(loaded.status, Status::Loaded);
  EXPECT_EQ(loaded.bytes, kNewer);
}

TEST_F(DurableFileTest, FailedSaveReportsTheReasonAndLeavesTheFile) {
  ASSERT_TRUE(DurableFile(real_).Save(path_, kOld).ok());
  const FileStatus status = DurableFile(real_).Save(dir_ / "missing-dir/GameState.Gd", kNew);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message.find("missing-dir"), std::string::npos) << status.message;
  EXPECT_EQ(ReadBytes(path_), kOld);
}

struct SaveScenario {
  const char* name;
  bool hasOld;     // a previous save exists
  bool hasBackup;  // and an older one beside it
};

const SaveScenario kScenarios[] = {
    {"first save", false, false},
    {"second save", true, false},
    {"later save", true, true},
};

// Fails, tears or crashes each operation of a save in turn; the next start must find a whole save.
TEST_F(DurableFileTest, EveryFaultAtEveryOperationLeavesTheOldOrTheNewSave) {
  for (const SaveScenario& scenario : kScenarios) {
    const auto setUp = [&] {
      std::filesystem::remove_all(dir_.path());
      std::filesystem::create_directory(dir_.path());
      if (scenario.hasBackup) WriteBytes(backup_, kOlder);
      if (scenario.hasOld) WriteBytes(path_, kOld);
    };
    setUp();
    FaultyFileSystem counter(real_);
    ASSERT_TRUE(DurableFile(counter).Save(path_, kNew).ok());
    const std::size_t operations = counter.Operations();
    ASSERT_GE(operations, 8u) << scenario.name;

    for (Fault fault : {Fault::Fail, Fault::Crash, Fault::TornCrash}) {
      for (std::size_t n = 1; n <= operations; ++n) {
        SCOPED_TRACE(std::string(scenario.name) + ", fault " + std::to_string(static_cast<int>(fault)) +
                     " at operation " + std::to_string(n));
        setUp();
        FaultyFileSystem faulty(real_);
        faulty.Arm(fault, n);
        const FileStatus saved = DurableFile(faulty).Save(path_, kNew);
        EXPECT_FALSE(saved.ok() && fault != Fault::Fail) << "a crashed save cannot report success";

        const auto found = Restart();
        if (!scenario.hasOld && found.status == Status::NoFile) {
          EXPECT_FALSE(saved.ok());
        } else {
          ASSERT_EQ(found.status, Status::Loaded) << found.reason;
          EXPECT_TRUE(found.bytes == kOld || found.bytes == kNew) << found.bytes.size() << " bytes";
          if (saved.ok()) {
            EXPECT_EQ(found.bytes, kNew);
          }
        }
        // The backup, when there is one, is a whole earlier save.
        if (FileExists(backup_)) {
          const Bytes backup = ReadBytes(backup_);
          EXPECT_TRUE(backup == kOld || backup == kOlder) << backup.size() << " bytes";
        }
        if (scenario.hasBackup) {
          EXPECT_TRUE(FileExists(backup_)) << "the earlier save was lost";
        }
        if (scenario.hasOld && found.bytes == kNew) {
          EXPECT_EQ(ReadBytes(backup_), kOld);
        }

        // Whatever the fault left behind does not stop the next save.
        const Bytes before = ReadBytes(path_);
        ASSERT_TRUE(DurableFile(real_).Save(path_, kNewer).ok());
        EXPECT_EQ(Restart().bytes, kNewer);
        if (!before.empty()) {
          EXPECT_EQ(ReadBytes(backup_), before);
        }
        EXPECT_TRUE(DamagedCopies().empty());
      }
    }
  }
}

TEST_F(DurableFileTest, SavesAndRecoveriesAreOrderedToSurviveAPowerLoss) {
  FaultyFileSystem traced(real_);
  DurableFile file(traced);
  for (const Bytes* bytes : {&kOld, &kNew, &kNewer}) {
    traced.Arm(Fault::None, 0);
    ASSERT_TRUE(file.Save(path_, *bytes).ok());
    EXPECT_EQ(PowerLossHazards(traced.Trace()), std::vector<std::string>{});
  }
  WriteBytes(path_, kGarbage);
  traced.Arm(Fault::None, 0);
  ASSERT_EQ(file.Load(path_, Validate).status, Status::RecoveredFromBackup);
  EXPECT_EQ(PowerLossHazards(traced.Trace()), std::vector<std::string>{});
}

// A disk that loses half a write yet reports success: the damage is found at the next start.
TEST_F(DurableFileTest, WriteThatSilentlyLostBytesIsRecoveredFromTheBackup) {
  WriteBytes(path_, kOld);
  FaultyFileSystem faulty(real_);
  faulty.Arm(Fault::SilentTear, 3);  // remove temporary, create it, write
  ASSERT_TRUE(DurableFile(faulty).Save(path_, kNew).ok());
  ASSERT_EQ(ReadBytes(path_).size(), kNew.size() / 2) << "the fault hit another operation";

  const auto found = Restart();
  EXPECT_EQ(found.status, Status::RecoveredFromBackup);
  EXPECT_EQ(found.bytes, kOld);
  EXPECT_NE(found.reason.find("600 bytes"), std::string::npos) << found.reason;
  EXPECT_EQ(ReadBytes(path_), kOld);
  EXPECT_EQ(ReadBytes(found.keptAs), Bytes(kNew.begin(), kNew.begin() + 600));
}

struct RecoveryCase {
  const char* name;
  std::optional<Bytes> main;
  std::optional<Bytes> backup;
  std::vector<std::string> existingDamaged;  // names already taken beside the main file
  Status status;
  Bytes bytes;                               // what the load returns
  std::vector<std::string> damagedAfter;     // suffixes of the damaged copies afterwards
};

TEST_F(DurableFileTest, DamagedFilesAreKeptAsideAndTheBackupIsRestored) {
  const RecoveryCase cases[] = {
      {"damaged file, good backup", kGarbage, kOld, {}, Status::RecoveredFromBackup, kOld, {".damaged-1"}},
      {"empty file, good backup", Bytes{}, kOld, {}, Status::RecoveredFromBackup, kOld, {".damaged-1"}},
      {"damaged file, no backup", kGarbage, std::nullopt, {}, Status::Unreadable, {}, {".damaged-1"}},
      {"damaged file and backup", kGarbage, Bytes{1, 2}, {}, Status::Unreadable, {},
       {".bak.damaged-1", ".damaged-1"}},
      {"earlier damaged copies stay", kGarbage, kOld, {".damaged-1", ".damaged-2"},
       Status::RecoveredFromBackup, kOld, {".damaged-1", ".damaged-2", ".damaged-3"}},
      {"good file, damaged backup", kNew, kGarbage, {}, Status::Loaded, kNew, {}},
      {"only a backup", std::nullopt, kOld, {}, Status::NoFile, {}, {}},
  };
  for (const RecoveryCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    if (c.main) WriteBytes(path_, *c.main);
    if (c.backup) WriteBytes(backup_, *c.backup);
    for (const std::string& suffix : c.existingDamaged) WriteBytes(path_ + suffix, {9, 9});

    const auto found = Restart();
    EXPECT_EQ(found.status, c.status) << found.reason;
    EXPECT_EQ(found.bytes, c.bytes);
    std::vector<std::string> expected;
    for (const std::string& suffix : c.damagedAfter) expected.push_back(path_ + suffix);
    EXPECT_EQ(DamagedCopies(), expected);
    for (const std::string& suffix : c.existingDamaged) EXPECT_EQ(ReadBytes(path_ + suffix), Bytes({9, 9}));

    if (c.status == Status::RecoveredFromBackup || c.status == Status::Unreadable) {
      EXPECT_EQ(found.keptAs, path_ + c.damagedAfter.back());
      EXPECT_EQ(ReadBytes(found.keptAs), *c.main);
      EXPECT_FALSE(found.reason.empty());
    }
    if (c.status == Status::RecoveredFromBackup) {
      // Restored in place: the next start loads it without another recovery.
      EXPECT_EQ(ReadBytes(path_), c.bytes);
      const auto again = Restart();
      EXPECT_EQ(again.status, Status::Loaded);
      EXPECT_EQ(DamagedCopies(), expected);
    }
    if (c.status == Status::Unreadable) {
      // Kept under its damaged-N name only, so that saves start afresh and it never becomes the backup.
      EXPECT_FALSE(FileExists(path_));
      EXPECT_FALSE(FileExists(backup_));
      EXPECT_TRUE(found.writable);
      ASSERT_TRUE(DurableFile(real_).Save(path_, kNew).ok());
      ASSERT_TRUE(DurableFile(real_).Save(path_, kNewer).ok());
      EXPECT_EQ(ReadBytes(backup_), kNew);
      EXPECT_EQ(DamagedCopies(), expected);
    }
  }
}

// Only bytes that were read and found invalid are damage. A file that cannot be read (denied,
// no descriptor left, an I/O error) stays exactly as it is, with no new name, and the caller is
// told not to save over anything in this run.
TEST_F(DurableFileTest, FilesThatCannotBeReadAreNotDamage) {
  struct Case {
    const char* name;
    Bytes main;
    bool denyMain, denyBackup, failEverything;
  };
  const Case cases[] = {
      {"good file denied", kNew, true, false, false},
      {"damaged file, backup denied", kGarbage, false, true, false},
      {"both denied", kNew, true, true, false},
      {"every operation fails (no descriptors)", kNew, false, false, true},
      {"damaged file, every operation fails", kGarbage, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    WriteBytes(path_, c.main);
    WriteBytes(backup_, kOld);
    FaultyFileSystem faulty(real_);
    if (c.denyMain) faulty.DenyReads(path_, "Permission denied");
    if (c.denyBackup) faulty.DenyReads(backup_, "Permission denied");
    if (c.failEverything) faulty.Arm(Fault::Crash, 1);

    const auto found = DurableFile(faulty).Load(path_, Validate);
    EXPECT_EQ(found.status, Status::Inaccessible) << found.reason;
    EXPECT_FALSE(found.writable);
    EXPECT_TRUE(found.bytes.empty());
    if (!c.failEverything) {
      EXPECT_NE(found.reason.find((c.denyMain ? path_ : backup_) + ": Permission denied"), std::string::npos)
          << found.reason;
    }
    EXPECT_EQ(ReadBytes(path_), c.main);
    EXPECT_EQ(ReadBytes(backup_), kOld);
    EXPECT_TRUE(DamagedCopies().empty());

    // With the fault gone the next start finds everything as it was.
    const auto again = Restart();
    EXPECT_EQ(again.bytes, c.main == kGarbage ? kOld : c.main);
  }
}

// With every damaged-N name taken, a damaged file cannot be kept aside, so no save may follow:
// it would make the damaged file the backup and then replace it.
TEST_F(DurableFileTest, ADamagedFileWithNoFreeNameStopsTheSaves) {
  for (const bool goodBackup : {true, false}) {
    SCOPED_TRACE(goodBackup ? "good backup" : "no backup");
    std::filesystem::remove_all(dir_.path());
    std::filesystem::create_directory(dir_.path());
    WriteBytes(path_, kGarbage);
    if (goodBackup) WriteBytes(backup_, kOld);
    for (int n = 1; n <= DurableFile::kMaxDamagedCopies; ++n) WriteBytes(DurableFile::DamagedPath(path_, n), {9});

    const auto found = Restart();
    EXPECT_EQ(found.status, goodBackup ? Status::RecoveredFromBackup : Status::Unreadable);
    EXPECT_EQ(found.bytes, goodBackup ? kOld : Bytes{});
    EXPECT_FALSE(found.writable);
    EXPECT_NE(found.reason.find("no free name"), std::string::npos) << found.reason;
    EXPECT_TRUE(found.keptAs.empty());
    EXPECT_EQ(ReadBytes(path_), kGarbage);
    EXPECT_EQ(FileExists(backup_), goodBackup);
  }
}

// A crash during the recovery itself, twice over: the next start still finds the good save (or
// the defaults when there is none), and the damaged content survives under the main name or one
// damaged-N name; starts that were killed do not pile up copies of it.
TEST_F(DurableFileTest, CrashAtEveryOperationOfARecoveryLosesNothing) {
  for (const bool goodBackup : {true, false}) {
    const auto setUp = [&] {
      std::filesystem::remove_all(dir_.path());
      std::filesystem::create_directory(dir_.path());
      WriteBytes(path_, kGarbage);
      if (goodBackup) WriteBytes(backup_, kOld);
    };
    setUp();
    FaultyFileSystem counter(real_);
    ASSERT_EQ(DurableFile(counter).Load(path_, Validate).status,
              goodBackup ? Status::RecoveredFromBackup : Status::Unreadable);
    const std::size_t operations = counter.Operations();

    for (std::size_t n = 1; n <= operations; ++n) {
      SCOPED_TRACE(std::string(goodBackup ? "good backup" : "no backup") + ", crash at operation " +
                   std::to_string(n));
      setUp();
      for (int kill = 0; kill < 2; ++kill) {
        FaultyFileSystem faulty(real_);
        faulty.Arm(Fault::Crash, n);
        DurableFile(faulty).Load(path_, Validate);
      }

      const auto found = Restart();
      if (goodBackup) {
        EXPECT_TRUE(found.status == Status::Loaded || found.status == Status::RecoveredFromBackup) << found.reason;
        EXPECT_EQ(found.bytes, kOld);
      } else {
        EXPECT_TRUE(found.status == Status::NoFile || found.status == Status::Unreadable) << found.reason;
      }
      const std::vector<std::string> copies = DamagedCopies();
      ASSERT_EQ(copies.size(), 1u);
      EXPECT_EQ(ReadBytes(copies[0]), kGarbage);
    }
  }
}

// A crash while restoring a backup can leave the temporary as a second name of a good file;
// the next save must not write through it.
TEST_F(DurableFileTest, LeftoverTemporaryNeverHarmsOtherFiles) {
  WriteBytes(path_, kNew);
  WriteBytes(backup_, kOld);
  std::filesystem::create_hard_link(path_, DurableFile::TempPath(path_));

  EXPECT_EQ(Restart().bytes, kNew);
  ASSERT_TRUE(DurableFile(real_).Save(path_, kNewer).ok());
  EXPECT_EQ(ReadBytes(path_), kNewer);
  EXPECT_EQ(ReadBytes(backup_), kNew);
  EXPECT_FALSE(FileExists(DurableFile::TempPath(path_)));
}

}  // namespace
}  // namespace vg
