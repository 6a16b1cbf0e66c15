// One save file of the game in the persistent data directory, shared by the two stores:
// durable writes, recovery of a damaged file, and the stores' log lines.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/files/DurableFile.h"
#include "platform/files/FileSystem.h"

namespace vg {

class SaveFile {
 public:
  // `fileName` starts with '/' and is appended to the directory as it is.
  SaveFile(Log& log, const std::string& directory, const std::string& fileName);

  const std::string& path() const { return path_; }

  struct ReadOutcome {
    bool found = false;    // a valid save was decoded
    // False when the files could not be read or a damaged one could not be kept aside: the
    // caller then saves nothing in this run, so that every file stays as it was found.
    bool writable = true;
  };
  // Reads the file, or its backup when the file is damaged; `decode` keeps the decoded
  // record and says why bytes cannot be used. Without a valid save the caller builds the
  // defaults (a damaged file has been kept aside by then).
  ReadOutcome Read(const DurableFile::Validator& decode);
  // Replaces the file with the bytes that `encode` gives; a failure is logged and leaves
  // the previous file as it was. True when the bytes reached the file.
  bool Write(const std::function<std::vector<std::uint8_t>()>& encode);

  // The file system the stores use: the real one unless a test put another in place.
  static FileSystem& fileSystem();
  static void SetFileSystem(FileSystem* fileSystem);  // null restores the real one

 private:
  Log& log_;
  std::string path_;
};

}  // namespace vg
