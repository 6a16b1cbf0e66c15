// The bytes of single records exactly as NrbfWriter emits them, for codecs that write and
// check one fixed layout directly instead of going through a graph.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"

namespace vg {

class NrbfRecordBytes {
 public:
  static void appendI32(std::vector<std::uint8_t>& out, std::int32_t v);
  static void appendString(std::vector<std::uint8_t>& out, std::string_view s);  // length-prefixed

  // SerializedStreamHeader naming the root object.
  static std::vector<std::uint8_t> header(std::int32_t rootId);
  static std::vector<std::uint8_t> library(std::int32_t id, std::string_view name);
  // ClassWithMembersAndTypes, or SystemClassWithMembersAndTypes for a system class, up to its
  // values. Every library the record names (its own, those of its Class members) is `libraryId`.
  static std::vector<std::uint8_t> classRecord(const NrbfClassInfo& info, std::int32_t id, std::int32_t libraryId);
  // BinaryArray of one dimension up to its elements; its length is at kArrayLengthOffset.
  static std::vector<std::uint8_t> arrayRecord(std::int32_t id, std::int32_t length, const NrbfMemberType& element,
                                               std::int32_t libraryId);
  static constexpr std::size_t kArrayLengthOffset = 10;

  // The null records that stand for `count` null elements: none, ObjectNull, ObjectNullMultiple256
  // or ObjectNullMultiple, as the writer chooses them.
  static std::size_t nullsSize(std::uint32_t count) { return count == 0 ? 0 : count == 1 ? 1 : count < 256 ? 2 : 5; }
  static std::uint8_t* putNulls(std::uint8_t* out, std::uint32_t count);
  // True when `in` starts with exactly the records putNulls writes for `count`.
  static bool matchNulls(std::span<const std::uint8_t> in, std::uint32_t count);
};

}  // namespace vg
