// Save-file reading and writing for the stores, over DurableFile.
#include "profile/SaveFile.h"

#include <exception>

#include "platform/files/PosixFileSystem.h"

namespace vg {
namespace {

// Runs the stores' reads and writes through DurableFile and puts the results into log lines. A
// read boils the load status down to whether a save was found and whether the caller may write; a
// write reports encoding and saving failures as false. The file system is looked up at each call,
// so a replacement, which is shared by all SaveFile objects and not owned here, takes effect from
// the next read or write.
FileSystem* replacement = nullptr;

std::string KeptPhrase(const DurableFile::LoadResult& result) {
  return result.keptAs.empty() ? "it stays in place" : "it is kept as " + result.keptAs;
}

}  // namespace

FileSystem& SaveFile::fileSystem() { return replacement ? *replacement : PosixFileSystem::Shared(); }

void SaveFile::SetFileSystem(FileSystem* fileSystem) { replacement = fileSystem; }

SaveFile::SaveFile(Log& log, const std::string& directory, const std::string& fileName)
    : log_(log), path_(directory + fileName) {}

SaveFile::ReadOutcome SaveFile::Read(const DurableFile::Validator& decode) {
  const DurableFile::LoadResult result = DurableFile(fileSystem()).Load(path_, decode);
  using Status = DurableFile::LoadStatus;
  // A missing file is no error: nothing is logged, and the default outcome (not found, writable)
  // lets the caller save its defaults.
  if (result.status == Status::NoFile) return {};
  log_.Info("Path " + path_);
  const std::string noSaves = result.writable ? "" : "; nothing is saved in this run, so every file stays as it is";
  switch (result.status) {
    case Status::Loaded:
      return {true, true};
    case Status::RecoveredFromBackup:
      log_.Error("Save file " + path_ + " could not be read: " + result.reason + "; " + KeptPhrase(result) +
                 ", and the previous save was restored" + noSaves);
      // The restored record counts as found even when writing is barred.
      return {true, result.writable};
    case Status::Inaccessible:
      // Not damage: the file may be perfectly good once the fault is gone.
      log_.Error("Save file " + path_ + " could not be read: " + result.reason +
                 "; it is not damaged and stays in place, the defaults are used" + noSaves);
      // Not writable whatever the result says, since saving the defaults could replace an intact
      // file.
      return {false, false};
    case Status::Unreadable:
    case Status::NoFile:
      break;
  }
  log_.Error("Save file " + path_ + " could not be read: " + result.reason + "; " + KeptPhrase(result) +
             ", and the defaults are used" + noSaves);
  return {false, result.writable};
}

bool SaveFile::Write(const std::function<std::vector<std::uint8_t>()>& encode) {
  std::vector<std::uint8_t> bytes;
  try {
    // Encoding finishes before the file is touched, so an exception from it leaves the old save
    // alone.
    bytes = encode();
  } catch (const std::exception& e) {
    log_.Error("Save file " + path_ + " was not written: " + e.what());
    return false;
  }
  const FileStatus saved = DurableFile(fileSystem()).Save(path_, bytes);
  if (!saved.ok()) log_.Error("Save file " + path_ + " was not written: " + saved.message);
  return saved.ok();
}

}  // namespace vg
