// Outcome of one file-system operation: success, or a coded failure with a readable message.
#pragma once

#include <string>
#include <utility>

namespace vg {

struct FileStatus {
  // Unusable: what the path names can never hold a save (not a regular file, or far too large);
  // unlike Failed (denied, out of descriptors, an I/O error), trying again later cannot help.
  enum class Code { Ok, NotFound, AlreadyExists, Unusable, Failed };

  Code code = Code::Ok;
  std::string message;  // "<operation> <path>: <reason>"; empty on success

  bool ok() const { return code == Code::Ok; }

  static FileStatus Ok() { return {}; }
  static FileStatus Error(Code code, std::string message) { return {code, std::move(message)}; }
};

}  // namespace vg
