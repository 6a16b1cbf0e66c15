// The real file layer's contract that saves rely on, and the fault layer the save tests use.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/files/FaultyFileSystem.h"
#include "platform/files/PosixFileSystem.h"
#include "support/TempDir.h"

namespace vg {
namespace {

using Code = FileStatus::Code;
using test::ReadBytes;
using test::WriteBytes;

// Runs the POSIX file layer against real files in a temporary directory, then wraps it in the
// fault layer and checks which operation an armed fault hits. WriteThrough performs a whole open,
// write, flush and close for the plain tests, while the fault test makes its calls one by one so
// that each has a known number. Outcomes are compared by status code, and file contents are mostly
// read back with the test helpers, so that a fault in the layer's own reading cannot hide one in
// its writing.
const std::vector<std::uint8_t> kBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Once the open has succeeded, Close runs even after a failed write or flush, so the handle is not
// left open. The earliest error is the one returned; the status of Close counts only when
// everything before it went well.
FileStatus WriteThrough(FileSystem& fs, const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FileHandle file;
  FileStatus status = fs.OpenForWrite(path, file);
  if (!status.ok()) return status;
  status = fs.Write(file, bytes);
  if (status.ok()) status = fs.Flush(file);
  const FileStatus closed = fs.Close(file);
  return status.ok() ? closed : status;
}

TEST(PosixFileSystemTest, WritesReadsAndReportsMissingFiles) {
  test::TempDir dir;
  PosixFileSystem fs;
  const std::string path = dir / "a";
  ASSERT_TRUE(WriteThrough(fs, path, kBytes).ok());
  std::vector<std::uint8_t> read;
  ASSERT_TRUE(fs.ReadFile(path, 100, read).ok());
  EXPECT_EQ(read, kBytes);
  EXPECT_TRUE(fs.Exists(path));
  EXPECT_TRUE(fs.SyncDirectory(dir.path()).ok());

  // Reopening truncates.
  ASSERT_TRUE(WriteThrough(fs, path, {9}).ok());
  // Without truncation the old tail would survive and this would read 9, 2, 3 and so on up to 10.
  EXPECT_EQ(ReadBytes(path), std::vector<std::uint8_t>{9});

  EXPECT_EQ(fs.ReadFile(dir / "missing", 100, read).code, Code::NotFound);
  EXPECT_EQ(fs.Remove(dir / "missing").code, Code::NotFound);
  EXPECT_FALSE(fs.Exists(dir / "missing"));
}

TEST(PosixFileSystemTest, RefusesFilesAboveTheLimitWithoutReadingThem) {
  test::TempDir dir;
  PosixFileSystem fs;
  WriteBytes(dir / "big", kBytes);
  // Starts non-empty so that the check below proves a refused read clears the caller's buffer.
  std::vector<std::uint8_t> read = {42};
  // The limit is inclusive: ten bytes are refused at a limit of 9 and accepted at 10 in the last
  // check.
  const FileStatus status = fs.ReadFile(dir / "big", kBytes.size() - 1, read);
  EXPECT_EQ(status.code, Code::Unusable);
  EXPECT_NE(status.message.find(dir / "big"), std::string::npos) << status.message;
  EXPECT_TRUE(read.empty());
  EXPECT_TRUE(fs.ReadFile(dir / "big", kBytes.size(), read).ok());
}

// Whatever stands where a file should be is refused at once: opening a FIFO for reading would
// otherwise wait for a writer for ever. A file that cannot be opened is a failure, not "unusable".
TEST(PosixFileSystemTest, RefusesWhatIsNoRegularFileWithoutWaiting) {
  test::TempDir dir;
  PosixFileSystem fs;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(dir / "fifo", dir / "link-to-fifo");
  // This device never runs out of bytes, so the refusal has to come from the file type and not
  // from reaching an end.
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  // A link to itself cannot be resolved, so there is no file whose type could be judged; hence
  // Failed rather than Unusable in the table.
  std::filesystem::create_symlink(dir / "link-loop", dir / "link-loop");
  const std::pair<std::string, Code> cases[] = {
      {dir / "fifo", Code::Unusable},
      {dir / "link-to-fifo", Code::Unusable},
      {dir / "zero", Code::Unusable},
      {dir.path(), Code::Unusable},
      {dir / "link-loop", Code::Failed},
  };
  for (const auto& [path, code] : cases) {
    SCOPED_TRACE(path);
    std::vector<std::uint8_t> read = {42};
    const FileStatus status = fs.ReadFile(path, 100, read);
    EXPECT_EQ(status.code, code) << status.message;
    EXPECT_NE(status.message.find(path), std::string::npos) << status.message;
    EXPECT_TRUE(read.empty());
  }
}

TEST(PosixFileSystemTest, LinkNeverReplacesAndRenameDoes) {
  test::TempDir dir;
  PosixFileSystem fs;
  WriteBytes(dir / "a", kBytes);
  WriteBytes(dir / "b", {7});
  EXPECT_EQ(fs.Link(dir / "a", dir / "b").code, Code::AlreadyExists);
  EXPECT_EQ(ReadBytes(dir / "b"), std::vector<std::uint8_t>{7});
  EXPECT_EQ(fs.Link(dir / "missing", dir / "c").code, Code::NotFound);

  // A hard link gives the same file a second name, which is why SameFile holds for a and c. A
  // missing path compares as a different file.
  ASSERT_TRUE(fs.Link(dir / "a", dir / "c").ok());
  EXPECT_TRUE(fs.SameFile(dir / "a", dir / "c"));
  EXPECT_FALSE(fs.SameFile(dir / "a", dir / "b"));
  EXPECT_FALSE(fs.SameFile(dir / "a", dir / "missing"));
  // Rename moves the name a onto the file that was b. The old file lives on under c, so its ten
  // bytes can still be read.
  ASSERT_TRUE(fs.Rename(dir / "b", dir / "a").ok());
  EXPECT_EQ(ReadBytes(dir / "a"), std::vector<std::uint8_t>{7});
  EXPECT_EQ(ReadBytes(dir / "c"), kBytes);  // the link kept the replaced content
}

struct FaultCase {
  const char* name;
  // The fault fires at operation number at, counting from 1.
  FaultyFileSystem::Fault fault;
  std::size_t at;
  bool firstWriteOk;           // operation 2
  bool secondWriteOk;          // operation 5
  std::size_t firstFileBytes;  // what reached the first file
};

TEST(FaultyFileSystemTest, InjectsTheArmedFaultAtTheNthOperation) {
  using F = FaultyFileSystem::Fault;
  // Fail hits one operation and later ones work again, while both crash kinds make everything
  // after them fail too. A torn write leaves half of the ten bytes, so 5; the silent tear does the
  // same but reports success. An open has no bytes to tear, so TornCrash at operation 1 leaves no
  // file.
  const FaultCase cases[] = {
      {"none", F::None, 2, true, true, 10},
      {"fail write", F::Fail, 2, false, true, 0},
      {"fail later", F::Fail, 4, true, false, 10},  // operation 4 is the second open
      {"crash", F::Crash, 2, false, false, 0},
      {"torn crash", F::TornCrash, 2, false, false, 5},
      {"silent tear", F::SilentTear, 2, true, true, 5},
      {"tear a non-write", F::TornCrash, 1, false, false, 0},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    PosixFileSystem real;
    FaultyFileSystem fs(real);
    fs.Arm(c.fault, c.at);
    // Operations: 1 open, 2 write, 3 close, 4 open, 5 write, 6 close.
    FileHandle first;
    const bool opened = fs.OpenForWrite(dir / "one", first).ok();
    // After a failed open the write and the close are skipped, so the operation numbers above hold
    // only as long as the opens succeed.
    EXPECT_EQ(opened && fs.Write(first, kBytes).ok(), c.firstWriteOk);
    if (opened) fs.Close(first);
    FileHandle second;
    const bool reopened = fs.OpenForWrite(dir / "two", second).ok();
    EXPECT_EQ(reopened && fs.Write(second, kBytes).ok(), c.secondWriteOk);
    if (reopened) fs.Close(second);
    // A missing file counts as 0 bytes, the same as one that was created but never written.
    EXPECT_EQ(test::FileExists(dir / "one") ? ReadBytes(dir / "one").size() : 0, c.firstFileBytes);
    EXPECT_EQ(fs.Crashed(), c.fault == F::Crash || c.fault == F::TornCrash);
  }
}

}  // namespace
}  // namespace vg
