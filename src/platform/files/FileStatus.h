// Outcome of one file-system operation: success, or a coded failure with a readable message.
#pragma once

#include <string>
#include <utility>

namespace vg {

struct FileStatus {
  enum class Code { Ok, NotFound, AlreadyExists, Failed };

  Code code = Code::Ok;
  std::string message;  // "<operation> <path>: <reason>"; empty on success

  bool ok() const { return code == Code::Ok; }

  static FileStatus Ok() { return {}; }
  static FileStatus Error(Code code, std::string message) { return {code, std::move(message)}; }
};

}  // namespace vg
