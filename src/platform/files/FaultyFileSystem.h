// A FileSystem for tests: passes operations to another one and fails, tears or "crashes" at the Nth.
#pragma once

#include <cstddef>
#include <map>

#include "platform/files/FileSystem.h"

namespace vg {

class FaultyFileSystem final : public FileSystem {
 public:
  enum class Fault {
    None,
    Fail,        // operation N fails without effect; later ones work (a full disk, a transient error)
    Crash,       // operation N and every later one fail without effect (the process was killed)
    TornCrash,   // as Crash, but when operation N is a write, the first half of its bytes lands
    SilentTear,  // when operation N is a write, only its first half lands, yet it reports success
  };

  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // Arms the fault at the Nth operation counted from now (1-based) and resets the count.
  void Arm(Fault fault, std::size_t n);
  // Every read of `path` fails with `reason` (say "Permission denied") until cleared, as a file
  // that exists but cannot be opened or read would; an empty reason clears it.
  void DenyReads(const std::string& path, const std::string& reason);
  // Operations counted since the last Arm (or since creation).
  std::size_t Operations() const { return count_; }
  bool Crashed() const { return crashed_; }
  // One operation that reached the inner file system; `other` is the second path of a rename or link.
  struct Step {
    std::string op;  // read, create, write, fsync, close, rename, link, remove, syncdir
    std::string path;
    std::string other;
  };
  // The operations since the last Arm, so tests can check the order of flushes, renames and syncs.
  const std::vector<Step>& Trace() const { return trace_; }

  FileStatus ReadFile(const std::string& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& out) override;
  bool Exists(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  FileStatus OpenForWrite(const std::string& path, FileHandle& out) override;
  FileStatus Write(FileHandle file, std::span<const std::uint8_t> bytes) override;
  FileStatus Flush(FileHandle file) override;
  FileStatus Close(FileHandle file) override;
  FileStatus Rename(const std::string& from, const std::string& to) override;
  FileStatus Link(const std::string& existing, const std::string& link) override;
  FileStatus Remove(const std::string& path) override;
  FileStatus SyncDirectory(const std::string& directory) override;

 private:
  // Counts one operation; true when it must fail.
  bool Strike();
  bool AtFault() const { return count_ == at_; }
  FileStatus Injected(const char* operation) const;
  FileStatus Record(FileStatus status, const char* op, std::string path, std::string other = {});
  std::string PathOf(FileHandle file) const;

  FileSystem& inner_;
  Fault fault_ = Fault::None;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
  bool crashed_ = false;
  std::vector<Step> trace_;
  std::map<int, std::string> openPaths_;
  std::map<std::string, std::string> deniedReads_;
};

}  // namespace vg
