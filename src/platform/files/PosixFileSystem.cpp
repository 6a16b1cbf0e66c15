// POSIX implementation of FileSystem: retries interrupted calls and short writes.
#include "platform/files/PosixFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vg {
namespace {

// Carries out file operations with direct POSIX calls and turns errno into a FileStatus, with
// separate codes for a missing and an already existing path. A writer calls OpenForWrite, which
// hands out the raw descriptor as the handle's id, then Write, Flush and Close; nothing here
// tracks open handles, so the caller must close them. ReadFile and SyncDirectory open and release
// their own descriptor within the call.
FileStatus FromErrno(int err, const char* operation, const std::string& path) {
  FileStatus::Code code = FileStatus::Code::Failed;
  if (err == ENOENT) code = FileStatus::Code::NotFound;
  if (err == EEXIST) code = FileStatus::Code::AlreadyExists;
  return FileStatus::Error(code, std::string(operation) + " " + path + ": " + std::strerror(err));
}

// Write, Flush and Close receive no path, so their messages can only name the number, as in "write
// descriptor 7: ...".
std::string Describe(FileHandle file) { return "descriptor " + std::to_string(file.id); }

// Closes a descriptor once; on Linux a close interrupted by a signal has still released it.
int CloseOnce(int fd) {
  const int rc = ::close(fd);
  return (rc != 0 && errno == EINTR) ? 0 : rc;
}

}  // namespace

FileStatus PosixFileSystem::ReadFile(const std::string& path, std::size_t maxBytes,
                                     std::vector<std::uint8_t>& out) {
  // Cleared before the open, so a failed open cannot leave earlier contents in the buffer.
  out.clear();
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes; a regular file
  // reads the same either way, and anything else is refused below.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FromErrno(errno, "open", path);

  FileStatus status;
  struct stat info {};
  // Asks the open descriptor rather than the path, so the type and size belong to the file being
  // read even if the path is renamed meanwhile.
  if (::fstat(fd, &info) != 0) {
    status = FromErrno(errno, "stat", path);
  } else if (!S_ISREG(info.st_mode)) {
    status = FileStatus::Error(FileStatus::Code::Unusable, "read " + path + ": not a regular file");
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    status = FileStatus::Error(FileStatus::Code::Unusable, "read " + path + ": larger than " +
                                                             std::to_string(maxBytes) + " bytes");
  } else {
    out.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    // Reads until end of file; a file that grew meanwhile is refused rather than followed.
    for (;;) {
      // With 10 bytes expected and 10 read, a one-byte probe tells end of file (0) from growth
      // (1). An empty file comes straight here.
      if (done == out.size()) {
        std::uint8_t probe;
        const ssize_t extra = ::read(fd, &probe, 1);
        if (extra < 0 && errno == EINTR) continue;
        if (extra < 0) status = FromErrno(errno, "read", path);
        if (extra > 0)
          status = FileStatus::Error(FileStatus::Code::Failed, "read " + path + ": file changed while read");
        break;
      }
      const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        status = FromErrno(errno, "read", path);
        break;
      }
      if (n == 0) {  // shrank while read
        // A file that shrank from 10 bytes to 6 yields those 6 and still succeeds.
        out.resize(done);
        break;
      }
      done += static_cast<std::size_t>(n);
    }
  }
  // The status already holds its message, so whatever this close does to errno no longer matters.
  CloseOnce(fd);
  if (!status.ok()) out.clear();
  return status;
}

bool PosixFileSystem::Exists(const std::string& path) {
  struct stat info {};
  // lstat looks at the name itself, so a symbolic link counts even when its target is gone.
  return ::lstat(path.c_str(), &info) == 0;
}

bool PosixFileSystem::SameFile(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  // Inode numbers are unique only within one device, so both must match; two names joined by Link
  // do.
  return ::lstat(a.c_str(), &first) == 0 && ::lstat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

FileStatus PosixFileSystem::OpenForWrite(const std::string& path, FileHandle& out) {
  int fd;
  do {
    // The mode applies only when the file is created; an existing one keeps its permissions.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FromErrno(errno, "create", path);
  out.id = fd;
  return FileStatus::Ok();
}

FileStatus PosixFileSystem::Write(FileHandle file, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  // If 4 of 10 bytes are taken, the next call offers the remaining 6 from offset 4. An empty span
  // succeeds without a call.
  while (done < bytes.size()) {
    const ssize_t n = ::write(file.id, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FromErrno(errno, "write", Describe(file));
    // Without this exit, a write that takes nothing would loop forever.
    if (n == 0)
      return FileStatus::Error(FileStatus::Code::Failed, "write " + Describe(file) + ": no progress");
    done += static_cast<std::size_t>(n);
  }
  return FileStatus::Ok();
}

FileStatus PosixFileSystem::Flush(FileHandle file) {
  int rc;
  do {
    rc = ::fsync(file.id);
  } while (rc != 0 && errno == EINTR);
  return rc == 0 ? FileStatus::Ok() : FromErrno(errno, "fsync", Describe(file));
}

FileStatus PosixFileSystem::Close(FileHandle file) {
  return CloseOnce(file.id) == 0 ? FileStatus::Ok() : FromErrno(errno, "close", Describe(file));
}

FileStatus PosixFileSystem::Rename(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? FileStatus::Ok()
                                                 : FromErrno(errno, "rename", from + " to " + to);
}

FileStatus PosixFileSystem::Link(const std::string& existing, const std::string& link) {
  return ::link(existing.c_str(), link.c_str()) == 0 ? FileStatus::Ok()
                                                     : FromErrno(errno, "link", existing + " as " + link);
}

FileStatus PosixFileSystem::Remove(const std::string& path) {
  // Removes one name only; the data stays reachable through another name made by Link.
  return ::unlink(path.c_str()) == 0 ? FileStatus::Ok() : FromErrno(errno, "remove", path);
}

FileStatus PosixFileSystem::SyncDirectory(const std::string& directory) {
  int fd;
  do {
    fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return FromErrno(errno, "open directory", directory);
  int rc;
  do {
    rc = ::fsync(fd);
  } while (rc != 0 && errno == EINTR);
  // Saved before the close, which may overwrite errno.
  const int err = errno;
  CloseOnce(fd);
  return rc == 0 ? FileStatus::Ok() : FromErrno(err, "fsync directory", directory);
}

PosixFileSystem& PosixFileSystem::Shared() {
  static PosixFileSystem instance;
  return instance;
}

}  // namespace vg
