// Fault injection for save tests: each call to the file system is one counted operation.
#include "platform/files/FaultyFileSystem.h"

namespace vg {

// Wraps another file system and makes chosen calls to it fail. Each operation first goes through
// Strike, which counts it and decides whether it fails; the others are forwarded to inner_, and
// Record traces the successful ones apart from the Exists and SameFile queries. Arm restarts the
// count and the trace, and ends a simulated crash, but keeps read denials and the paths of open
// handles.
void FaultyFileSystem::Arm(Fault fault, std::size_t n) {
  fault_ = fault;
  at_ = n;
  count_ = 0;
  crashed_ = false;
  trace_.clear();
}

// An empty reason lifts the denial. Paths are matched as exact strings.
void FaultyFileSystem::DenyReads(const std::string& path, const std::string& reason) {
  if (reason.empty()) deniedReads_.erase(path);
  else deniedReads_[path] = reason;
}

FileStatus FaultyFileSystem::Record(FileStatus status, const char* op, std::string path, std::string other) {
  // Failed calls leave no entry, so the trace holds only what inner_ reported as done.
  if (status.ok()) trace_.push_back({op, std::move(path), std::move(other)});
  return status;
}

std::string FaultyFileSystem::PathOf(FileHandle file) const {
  const auto it = openPaths_.find(file.id);
  return it == openPaths_.end() ? "?" : it->second;
}

bool FaultyFileSystem::Strike() {
  // Counted before the fault test, so the first operation after Arm is number 1; calls after a
  // crash count too.
  ++count_;
  if (crashed_) return true;
  // SilentTear never fails a call here: Write handles it, and at any other operation it has no
  // effect.
  if (fault_ == Fault::None || fault_ == Fault::SilentTear || !AtFault()) return false;
  // Crash kinds latch, so every later operation fails until the next Arm, as if the process had
  // died.
  if (fault_ == Fault::Crash || fault_ == Fault::TornCrash) crashed_ = true;
  return true;
}

FileStatus FaultyFileSystem::Injected(const char* operation) const {
  return FileStatus::Error(FileStatus::Code::Failed,
                           std::string(operation) + ": injected fault at operation " + std::to_string(count_));
}

FileStatus FaultyFileSystem::ReadFile(const std::string& path, std::size_t maxBytes,
                                      std::vector<std::uint8_t>& out) {
  if (Strike()) {
    out.clear();
    return Injected("read");
  }
  // Tested after Strike, so a denied read still uses up an operation number.
  if (const auto denied = deniedReads_.find(path); denied != deniedReads_.end()) {
    out.clear();
    return FileStatus::Error(FileStatus::Code::Failed, "open " + path + ": " + denied->second);
  }
  return Record(inner_.ReadFile(path, maxBytes, out), "read", path);
}

bool FaultyFileSystem::Exists(const std::string& path) {
  // A failed query cannot say "absent" for sure, so it reports presence.
  if (Strike()) return true;
  return inner_.Exists(path);
}

bool FaultyFileSystem::SameFile(const std::string& a, const std::string& b) {
  // A failed query cannot say "the same" for sure, so it reports two files.
  if (Strike()) return false;
  return inner_.SameFile(a, b);
}

FileStatus FaultyFileSystem::OpenForWrite(const std::string& path, FileHandle& out) {
  if (Strike()) return Injected("create");
  const FileStatus status = inner_.OpenForWrite(path, out);
  if (status.ok()) openPaths_[out.id] = path;
  return Record(status, "create", path);
}

FileStatus FaultyFileSystem::Write(FileHandle file, std::span<const std::uint8_t> bytes) {
  const bool fail = Strike();
  // Must follow Strike, which advances the count that the fault position is judged by.
  const bool tear = AtFault() && (fault_ == Fault::TornCrash || fault_ == Fault::SilentTear);
  if (tear) {
    // Half the bytes, rounded down, reach the file: 5 become 2. SilentTear then returns the inner
    // status, so the caller sees success; TornCrash goes on to report failure.
    const FileStatus partial = Record(inner_.Write(file, bytes.first(bytes.size() / 2)), "write", PathOf(file));
    if (fault_ == Fault::SilentTear) return partial;
  }
  if (fail) return Injected("write");
  return Record(inner_.Write(file, bytes), "write", PathOf(file));
}

FileStatus FaultyFileSystem::Flush(FileHandle file) {
  if (Strike()) return Injected("fsync");
  return Record(inner_.Flush(file), "fsync", PathOf(file));
}

FileStatus FaultyFileSystem::Close(FileHandle file) {
  if (Strike()) {
    // On Linux a failed close has still released the descriptor, as has a killed process.
    inner_.Close(file);
    openPaths_.erase(file.id);
    return Injected("close");
  }
  // Looked up before the erase, or the trace would show "?" instead of the path.
  const std::string path = PathOf(file);
  openPaths_.erase(file.id);
  return Record(inner_.Close(file), "close", path);
}

FileStatus FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
  // The fault strikes before inner_ is called, so a failed rename leaves both names as they were.
  if (Strike()) return Injected("rename");
  return Record(inner_.Rename(from, to), "rename", from, to);
}

FileStatus FaultyFileSystem::Link(const std::string& existing, const std::string& link) {
  if (Strike()) return Injected("link");
  return Record(inner_.Link(existing, link), "link", existing, link);
}

FileStatus FaultyFileSystem::Remove(const std::string& path) {
  if (Strike()) return Injected("remove");
  return Record(inner_.Remove(path), "remove", path);
}

FileStatus FaultyFileSystem::SyncDirectory(const std::string& directory) {
  if (Strike()) return Injected("fsync directory");
  return Record(inner_.SyncDirectory(directory), "syncdir", directory);
}

}  // namespace vg
