// Save: write a temporary file, flush it, link the current file as the backup, rename the
// temporary over the file, sync the directory. The file name thus always names a complete save.
#include "platform/files/DurableFile.h"

#include <utility>

namespace vg {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

FileStatus DurableFile::RemoveIfPresent(const std::string& path) {
  FileStatus status = fs_.Remove(path);
  return status.code == FileStatus::Code::NotFound ? FileStatus::Ok() : status;
}

FileStatus DurableFile::WriteTemp(const std::string& temp, std::span<const std::uint8_t> bytes) {
  // A leftover temporary may be a link to a good file; truncating it would damage that file.
  FileStatus status = RemoveIfPresent(temp);
  if (!status.ok()) return status;
  FileHandle file;
  status = fs_.OpenForWrite(temp, file);
  if (!status.ok()) return status;
  status = fs_.Write(file, bytes);
  if (status.ok()) status = fs_.Flush(file);
  const FileStatus closed = fs_.Close(file);
  return status.ok() ? closed : status;
}

FileStatus DurableFile::KeepBackup(const std::string& path) {
  // Link to a temporary name first, so an older backup is replaced in one atomic rename.
  const std::string linkTemp = BackupPath(path) + ".tmp";
  FileStatus status = RemoveIfPresent(linkTemp);
  if (!status.ok()) return status;
  status = fs_.Link(path, linkTemp);
  if (status.code == FileStatus::Code::NotFound) return FileStatus::Ok();  // first save
  if (!status.ok()) return status;
  status = fs_.Rename(linkTemp, BackupPath(path));
  if (!status.ok()) fs_.Remove(linkTemp);
  return status;
}

FileStatus DurableFile::Save(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::string temp = TempPath(path);
  FileStatus status = WriteTemp(temp, bytes);
  if (status.ok()) status = KeepBackup(path);
  if (status.ok()) status = fs_.Rename(temp, path);
  if (!status.ok()) {
    fs_.Remove(temp);
    return status;
  }
  // The new content is in place; a failure here only means it may not survive a power loss.
  return fs_.SyncDirectory(DirectoryOf(path));
}

FileStatus DurableFile::KeepAside(const std::string& path, std::string& keptAs) {
  for (int n = 1; n <= kMaxDamagedCopies; ++n) {
    const std::string name = DamagedPath(path, n);
    const FileStatus status = fs_.Link(path, name);  // a link never replaces an existing name
    // A start killed before the recovery finished has kept this very file already.
    if (status.ok() || (status.code == FileStatus::Code::AlreadyExists && fs_.SameFile(path, name))) {
      keptAs = name;
      return FileStatus::Ok();
    }
    if (status.code != FileStatus::Code::AlreadyExists) return status;
  }
  return FileStatus::Error(FileStatus::Code::Failed,
                           "keep " + path + ": no free name up to " + DamagedPath(path, kMaxDamagedCopies));
}

FileStatus DurableFile::RestoreBackup(const std::string& path) {
  const std::string directory = DirectoryOf(path);
  // The damaged file's new name must be durable before its old name is taken over.
  FileStatus status = fs_.SyncDirectory(directory);
  if (status.ok()) status = RemoveIfPresent(TempPath(path));
  if (status.ok()) status = fs_.Link(BackupPath(path), TempPath(path));
  if (!status.ok()) return status;
  status = fs_.Rename(TempPath(path), path);
  if (!status.ok()) {
    fs_.Remove(TempPath(path));
    return status;
  }
  return fs_.SyncDirectory(directory);
}

FileStatus DurableFile::ReleaseNames(const std::vector<std::string>& paths) {
  if (paths.empty()) return FileStatus::Ok();
  const std::string directory = DirectoryOf(paths.front());
  FileStatus status = fs_.SyncDirectory(directory);
  for (const std::string& path : paths)
    if (status.ok()) status = RemoveIfPresent(path);
  return status.ok() ? fs_.SyncDirectory(directory) : status;
}

DurableFile::Found DurableFile::ReadValid(const std::string& path, const Validator& validate,
                                          std::vector<std::uint8_t>& bytes, std::string& why) {
  const FileStatus read = fs_.ReadFile(path, kMaxFileBytes, bytes);
  switch (read.code) {
    case FileStatus::Code::Ok:
      break;
    case FileStatus::Code::NotFound:
      return Found::Nothing;
    case FileStatus::Code::Unusable:
      why = read.message;
      return Found::Damaged;
    default:
      why = read.message;
      return Found::Inaccessible;
  }
  if (std::optional<std::string> damage = validate(bytes)) {
    why = std::move(*damage);
    return Found::Damaged;
  }
  return Found::Valid;
}

DurableFile::LoadResult DurableFile::Load(const std::string& path, const Validator& validate) {
  LoadResult result;
  std::string why;
  switch (ReadValid(path, validate, result.bytes, why)) {
    case Found::Nothing:
      return result;  // NoFile
    case Found::Valid:
      result.status = LoadStatus::Loaded;
      return result;
    case Found::Inaccessible:
      result.status = LoadStatus::Inaccessible;
      result.reason = why;
      result.writable = false;
      return result;
    case Found::Damaged:
      break;
  }
  result.bytes.clear();
  result.reason = why;
  // The backup is read first: when it cannot be read, nothing is touched at all.
  const std::string backup = BackupPath(path);
  std::string backupWhy;
  const Found backupFound = ReadValid(backup, validate, result.bytes, backupWhy);
  if (backupFound == Found::Inaccessible) {
    result.bytes.clear();
    result.status = LoadStatus::Inaccessible;
    result.reason += "; backup " + backup + " could not be read: " + backupWhy;
    result.writable = false;
    return result;
  }
  const FileStatus kept = KeepAside(path, result.keptAs);
  if (!kept.ok()) {
    // Still under the main name, so a save would make it the backup and then replace it.
    result.reason += "; the damaged file could not be kept: " + kept.message;
    result.writable = false;
  }
  if (backupFound == Found::Valid) {
    result.status = LoadStatus::RecoveredFromBackup;
    // Only a file that was kept aside may be replaced; otherwise it stays where it is.
    if (!kept.ok()) {
      result.reason += "; the backup was not written back over it";
      return result;
    }
    const FileStatus restored = RestoreBackup(path);
    if (!restored.ok()) {
      // The damaged file still holds the main name; a save now would make it the backup.
      result.reason += "; the backup was not written back: " + restored.message;
      result.writable = false;
    }
    return result;
  }
  result.bytes.clear();
  result.status = LoadStatus::Unreadable;
  std::vector<std::string> release;
  if (kept.ok()) release.push_back(path);
  if (backupFound == Found::Nothing) {
    result.reason += "; no backup";
  } else {
    result.reason += "; backup " + backup + " is damaged too: " + backupWhy;
    std::string backupKeptAs;
    const FileStatus backupKept = KeepAside(backup, backupKeptAs);
    if (backupKept.ok()) {
      result.reason += " (kept as " + backupKeptAs + ")";
      release.push_back(backup);
    } else {
      result.reason += "; it could not be kept: " + backupKept.message;
      result.writable = false;
    }
  }
  // The saves that follow start afresh: a damaged file must never become the backup.
  const FileStatus released = ReleaseNames(release);
  if (!released.ok()) {
    result.reason += "; the damaged files keep their names: " + released.message;
    result.writable = false;
  }
  return result;
}

}  // namespace vg
