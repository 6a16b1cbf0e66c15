// The file operations a durable save needs, behind an interface so tests can inject faults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files/FileStatus.h"

namespace vg {

// An open file for writing; only meaningful to the FileSystem that opened it.
struct FileHandle {
  int id = -1;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Reads the whole file, never waiting on a pipe or a device. Unusable (without allocating)
  // when the path names no regular file or one larger than maxBytes.
  virtual FileStatus ReadFile(const std::string& path, std::size_t maxBytes,
                              std::vector<std::uint8_t>& out) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // True when both names lead to one file (links are not followed); false when either is missing.
  virtual bool SameFile(const std::string& a, const std::string& b) = 0;
  // Creates the file, or truncates it when it exists.
  virtual FileStatus OpenForWrite(const std::string& path, FileHandle& out) = 0;
  // Writes every byte or fails.
  virtual FileStatus Write(FileHandle file, std::span<const std::uint8_t> bytes) = 0;
  // Forces the written bytes to the storage device.
  virtual FileStatus Flush(FileHandle file) = 0;
  virtual FileStatus Close(FileHandle file) = 0;
  // Atomically replaces `to` when it exists.
  virtual FileStatus Rename(const std::string& from, const std::string& to) = 0;
  // Gives `existing` a second name; fails with AlreadyExists rather than replace `link`.
  virtual FileStatus Link(const std::string& existing, const std::string& link) = 0;
  virtual FileStatus Remove(const std::string& path) = 0;
  // Makes the renames and links made in the directory durable.
  virtual FileStatus SyncDirectory(const std::string& directory) = 0;
};

}  // namespace vg
