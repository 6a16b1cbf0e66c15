// Saves a file so that a crash, a kill or a full disk never leaves it torn or empty,
// keeps the previous save beside it, and recovers from a damaged file without losing it.
// Damage is what was found at the path and judged invalid; a file that could not be read at
// all (denied, out of descriptors, an I/O error) is not damaged and is left exactly where it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"

namespace vg {

class DurableFile {
 public:
  enum class LoadStatus {
    NoFile,               // no file: the caller starts from defaults
    Loaded,               // the file was read and is valid
    RecoveredFromBackup,  // the file was damaged (and kept aside); the previous save was restored
    Unreadable,           // the file was damaged (and kept aside) and there is no good backup
    Inaccessible,         // the file or its backup could not be read; nothing was moved
  };

  struct LoadResult {
    LoadStatus status = LoadStatus::NoFile;
    std::vector<std::uint8_t> bytes;  // the valid content, for Loaded and RecoveredFromBackup
    std::string reason;               // why the file was not used, for every outcome but NoFile and Loaded
    std::string keptAs;               // where the damaged file now also lives; empty if it could not be kept
    // False when a later Save could replace something not kept elsewhere (a file that could not be
    // read, or a damaged one with no free name): the caller then must not save in this run.
    bool writable = true;
  };

  // Says why the bytes cannot be used, or nothing when they decode.
  using Validator = std::function<std::optional<std::string>(std::span<const std::uint8_t>)>;

  // Far above any real save; a bigger file is treated as damaged rather than read.
  static constexpr std::size_t kMaxFileBytes = 16u << 20;
  // Bounds the search for a free name for a damaged file.
  static constexpr int kMaxDamagedCopies = 100;

  explicit DurableFile(FileSystem& fs) : fs_(fs) {}

  // Replaces the file's content. On failure the previous file is left as it was.
  FileStatus Save(const std::string& path, std::span<const std::uint8_t> bytes);
  LoadResult Load(const std::string& path, const Validator& validate);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string TempPath(const std::string& path) { return path + ".tmp"; }
  static std::string DamagedPath(const std::string& path, int n) { return path + ".damaged-" + std::to_string(n); }

 private:
  FileStatus WriteTemp(const std::string& temp, std::span<const std::uint8_t> bytes);
  FileStatus KeepBackup(const std::string& path);
  FileStatus RemoveIfPresent(const std::string& path);
  // Gives a damaged file a further name that overwrites nothing, or finds the name it already
  // has from an earlier start; returns that name or the failure.
  FileStatus KeepAside(const std::string& path, std::string& keptAs);
  FileStatus RestoreBackup(const std::string& path);
  // Takes damaged files off the names a save uses, once their damaged-N names are durable.
  FileStatus ReleaseNames(const std::vector<std::string>& paths);

  enum class Found { Nothing, Valid, Damaged, Inaccessible };
  // Reads and validates; `why` says what was wrong unless Valid or Nothing.
  Found ReadValid(const std::string& path, const Validator& validate, std::vector<std::uint8_t>& bytes,
                  std::string& why);

  FileSystem& fs_;
};

}  // namespace vg
