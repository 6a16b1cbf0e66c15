// Parses an MS-NRBF stream into a resolved NrbfGraph without trusting it: no recursion on
// the stream's nesting, every length checked before allocating, nothing instantiated by name.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace vg {

// Bounds on what a stream may ask for. The defaults sit far above any save file of the game
// and far below anything that could exhaust memory.
struct NrbfReadLimits {
  std::size_t maxInputBytes = 16u << 20;
  std::uint32_t maxStringBytes = 64u << 10;
  std::uint32_t maxArrayLength = 1u << 16;
  std::uint64_t maxTotalSlots = 1u << 20;  // all member values and array elements together
  std::uint32_t maxMembers = 256;
  std::uint32_t maxDepth = 64;             // nesting of objects written inline in one another
};

// Supplies member types for the record forms that omit them (ClassWithMembers and
// SystemClassWithMembers). Returns nothing for a class the caller does not know.
using NrbfMemberTypeResolver = std::function<std::optional<std::vector<NrbfMemberType>>(
    const std::string& className, const std::vector<std::string>& memberNames)>;

struct NrbfReadResult {
  NrbfGraph graph;
  std::string error;  // empty on success; otherwise the reason, with the byte offset where known
  bool ok() const { return error.empty(); }
};

class NrbfReader {
 public:
  // `known`: class descriptions the caller expects; a record equal to one of them (name,
  // library, members and types) shares it instead of building its own. Saves time only.
  static NrbfReadResult read(std::span<const std::uint8_t> bytes, const NrbfMemberTypeResolver& resolver = {},
                             const NrbfReadLimits& limits = {},
                             std::span<const std::shared_ptr<const NrbfClassInfo>> known = {});
};

}  // namespace vg
