// Save: write a temporary file, flush it, link the current file as the backup, rename the
// temporary over the file, sync the directory. The file name thus always names a complete save.
#include "platform/files/DurableFile.h"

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
    if (status.ok()) {
      keptAs = name;
      return status;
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

std::optional<std::string> DurableFile::ReadValid(const std::string& path, const Validator& validate,
                                                  std::vector<std::uint8_t>& bytes, bool& found) {
  const FileStatus read = fs_.ReadFile(path, kMaxFileBytes, bytes);
  found = read.code != FileStatus::Code::NotFound;
  if (!read.ok()) return read.message;
  return validate(bytes);
}

DurableFile::LoadResult DurableFile::Load(const std::string& path, const Validator& validate) {
  LoadResult result;
  bool found = false;
  std::optional<std::string> damage = ReadValid(path, validate, result.bytes, found);
  if (!found) return result;  // NoFile
  if (!damage) {
    result.status = LoadStatus::Loaded;
    return result;
  }
  result.bytes.clear();
  result.reason = *damage;
  const FileStatus kept = KeepAside(path, result.keptAs);
  if (!kept.ok()) result.reason += "; the damaged file could not be kept: " + kept.message;

  const std::string backup = BackupPath(path);
  std::optional<std::string> backupDamage = ReadValid(backup, validate, result.bytes, found);
  if (!backupDamage) {
    result.status = LoadStatus::RecoveredFromBackup;
    // Only a file that was kept aside may be replaced; otherwise it stays where it is.
    if (!kept.ok()) {
      result.reason += "; the backup was not written back over it";
      return result;
    }
    const FileStatus restored = RestoreBackup(path);
    if (!restored.ok()) result.reason += "; the backup was not written back: " + restored.message;
    return result;
  }
  result.bytes.clear();
  result.status = LoadStatus::Unreadable;
  if (!found) {
    result.reason += "; no backup";
    return result;
  }
  result.reason += "; backup " + backup + " is damaged too: " + *backupDamage;
  std::string backupKeptAs;
  const FileStatus backupKept = KeepAside(backup, backupKeptAs);
  result.reason += backupKept.ok() ? " (kept as " + backupKeptAs + ")"
                                   : "; it could not be kept: " + backupKept.message;
  return result;
}

}  // namespace vg
