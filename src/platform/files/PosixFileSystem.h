// The real file system, through POSIX calls.
#pragma once

#include "platform/files/FileSystem.h"

namespace vg {

// Implements the interface on the operating system's own files, using the descriptor as the
// handle's id. It has no data members, so an open file's state lives in the kernel and in the
// caller's handle.
class PosixFileSystem final : public FileSystem {
 public:
  FileStatus ReadFile(const std::string& path, std::size_t maxBytes,
                      std::vector<std::uint8_t>& out) override;
  bool Exists(const std::string& path) override;
  bool SameFile(const std::string& a, const std::string& b) override;
  FileStatus OpenForWrite(const std::string& path, FileHandle& out) override;
  // Needs a handle still open from OpenForWrite; on failure, part of the bytes may already be
  // written.
  FileStatus Write(FileHandle file, std::span<const std::uint8_t> bytes) override;
  FileStatus Flush(FileHandle file) override;
  FileStatus Close(FileHandle file) override;
  FileStatus Rename(const std::string& from, const std::string& to) override;
  FileStatus Link(const std::string& existing, const std::string& link) override;
  FileStatus Remove(const std::string& path) override;
  FileStatus SyncDirectory(const std::string& directory) override;

  // The process-wide instance; it holds no state.
  static PosixFileSystem& Shared();
};

}  // namespace vg
