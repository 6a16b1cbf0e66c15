// JSON-lines analytics file.
#include "platform/analytics/FileAnalyticsService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/files/DurableFile.h"

namespace vg {
namespace {

// Opens for appending without waiting: a FIFO in place of the file would block the open until
// a reader came. Anything but a regular file is refused, and the events are then dropped.
int OpenForAppend(const std::string& path) {
  // Reading is needed as well as writing because SetAsideTornTail inspects the existing end
  // through this same descriptor. O_APPEND places each write at the current end, so no code here
  // seeks.
  const int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) return fd;
  ::close(fd);
  return -1;
}

long long SizeOf(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// Writes every byte at the end of an O_APPEND file, or fails with errno set.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A zero return does not set errno, so one is supplied for the message Append builds from
      // it.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies the bytes from begin up to but not including end. Reaching the end of the source early
// counts as a failure, so a true result means the full range was written.
bool CopyRange(int from, long long begin, long long end, int to) {
  std::vector<char> buf(64 * 1024);
  for (long long at = begin; at < end;) {
    const auto want = static_cast<std::size_t>(std::min<long long>(end - at, static_cast<long long>(buf.size())));
    const ssize_t n = ::pread(from, buf.data(), want, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !WriteAll(to, buf.data(), static_cast<std::size_t>(n))) return false;
    at += n;
  }
  return true;
}

// The offset just past the last newline, 0 when there is none, -1 on a read error.
long long EndOfLastLine(int fd, long long size) {
  // Searches backwards in blocks of 64 KiB, so a long file with a short tail costs one read. With
  // a size of 100000 the first block covers 34464 to 100000, and the next, if needed, 0 to 34464.
  std::vector<char> buf(64 * 1024);
  for (long long end = size; end > 0;) {
    const long long begin = std::max<long long>(0, end - static_cast<long long>(buf.size()));
    const ssize_t n = ::pread(fd, buf.data(), static_cast<std::size_t>(end - begin), begin);
    if (n < 0 && errno == EINTR) continue;
    if (n != end - begin) return -1;
    for (long long i = n - 1; i >= 0; --i)
      if (buf[static_cast<std::size_t>(i)] == '\n') return begin + i + 1;
    end = begin;
  }
  return 0;
}

// "events.log" gives ".", "/events.log" gives "/", and "/data/events.log" gives "/data".
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

FileAnalyticsService::FileAnalyticsService(std::string path, Clock clock, Log* log)
    : path_(std::move(path)), clock_(std::move(clock)), log_(log) {
  // Without a clock from the caller, events are stamped with seconds since the system clock's
  // epoch, fractions included.
  if (!clock_) {
    clock_ = [] {
      using namespace std::chrono;
      return duration<double>(system_clock::now().time_since_epoch()).count();
    };
  }
  fd_ = OpenForAppend(path_);
  if (fd_ >= 0 && !SetAsideTornTail()) {
    ::close(fd_);
    // Append takes a negative descriptor as the sign to drop events, so the object stays usable
    // after a failed start.
    fd_ = -1;
  }
}

FileAnalyticsService::~FileAnalyticsService() {
  if (fd_ >= 0) ::close(fd_);
}

void FileAnalyticsService::CustomEvent(std::string_view name, const AnalyticsParameters& parameters) {
  Append({kCustomService, std::string(name), parameters});
}

void FileAnalyticsService::LogEvent(std::string_view name) { Append({kLoggingService, std::string(name), {}}); }

// Makes sure the file ends in a complete line before anything is appended. The order guards the
// tail against a crash: copy it, sync the copy, sync the directory, and only then cut the
// original. With 120 bytes and the last newline at offset 99, cut is 100 and 20 bytes are moved.
bool FileAnalyticsService::SetAsideTornTail() {
  const long long size = SizeOf(fd_);
  // The initial newline lets an empty file, where nothing is read, pass as complete.
  char last = '\n';
  if (size < 0 || (size > 0 && ::pread(fd_, &last, 1, size - 1) != 1)) {
    Warn("analytics: cannot read " + path_ + ": " + std::strerror(errno) + "; events of this run are dropped");
    return false;
  }
  if (last == '\n') return true;
  const long long cut = EndOfLastLine(fd_, size);
  std::string keptAs;
  // O_EXCL keeps earlier copies from being overwritten: a taken name moves on to the next number,
  // and another error ends the search. A cut of -1 skips the loop, leaving keptAs empty, which
  // leads to the refusal below.
  for (int n = 1; cut >= 0 && keptAs.empty() && n <= DurableFile::kMaxDamagedCopies; ++n) {
    const std::string candidate = DurableFile::DamagedPath(path_, n);
    const int out = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    const bool kept = CopyRange(fd_, cut, size, out) && ::fsync(out) == 0;
    ::close(out);
    if (!kept) {
      ::unlink(candidate.c_str());
      break;
    }
    keptAs = candidate;
  }
  // Syncing the copy does not by itself secure its directory entry, so the directory is synced too
  // before the original loses those bytes.
  const int dir = keptAs.empty() ? -1 : ::open(DirectoryOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool durable = dir >= 0 && ::fsync(dir) == 0;
  if (dir >= 0) ::close(dir);
  if (!durable || ::ftruncate(fd_, cut) != 0 || ::fsync(fd_) != 0) {
    Warn("analytics: " + path_ + " ends in a torn line that could not be kept aside; events of this run are dropped");
    return false;
  }
  Warn("analytics: the torn last line of " + path_ + " (" + std::to_string(size - cut) + " bytes) was kept as " +
       keptAs + " and cut off");
  return true;
}

void FileAnalyticsService::Append(const AnalyticsEvent& event) {
  if (fd_ < 0) return;
  // A write cut short earlier that could not be taken back then: a new line must not join it.
  if (tornAt_ >= 0) {
    // While the cut keeps failing, later events are dropped here and the next call tries again.
    if (::ftruncate(fd_, tornAt_) != 0) return;
    tornAt_ = -1;
  }
  // The parameters start as an object so that an event without any still carries {} rather than
  // null.
  nlohmann::json line = {{"service", event.service},
                         {"name", event.name},
                         {"parameters", nlohmann::json::object()},
                         {"time", clock_()}};
  for (const auto& [key, value] : event.parameters) line["parameters"][key] = value;
  // Names and values come from game code and saves; bytes that are not UTF-8 are replaced
  // rather than stopping the line.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The size before the write is the point to return to if only part of the line gets out.
  const long long before = SizeOf(fd_);
  if (before >= 0 && WriteAll(fd_, text.data(), text.size())) return;
  // Taken first, because the calls below can overwrite errno.
  const std::string why = std::strerror(errno);
  // If 30 bytes of a line land after offset 500, the file is cut back to 500; should that fail,
  // tornAt_ keeps 500 for the next Append.
  if (before >= 0 && SizeOf(fd_) != before && ::ftruncate(fd_, before) != 0) tornAt_ = before;
  LostEvents(why);
}

void FileAnalyticsService::Warn(const std::string& message) {
  if (log_) log_->Warning(message);
}

void FileAnalyticsService::LostEvents(const std::string& why) {
  // Only the first loss of this object is logged, so a full disk does not produce a warning per
  // event.
  if (lossReported_) return;
  lossReported_ = true;
  Warn("analytics: events could not be written to " + path_ + " (" + why + "); they are dropped");
}

}  // namespace vg
