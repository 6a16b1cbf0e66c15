// The profile file in the one layout that our writer produces, as precomputed record
// templates: encoding copies them and patches in the values; decoding checks a file against
// them byte for byte and reads the values straight into the record. Any other layout is left
// to the general reader, which stays the reference.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/nrbf/NrbfGraph.h"
#include "profile/PlayerDataSerializeable.h"

namespace vg {

class ProfileTemplates {
 public:
  // The save file's classes; their member order must be the order of the record's fields.
  struct Classes {
    const NrbfClassInfo& root;
    const NrbfClassInfo& car;
    const NrbfClassInfo& environment;
    const NrbfClassInfo& carList;
    const NrbfClassInfo& environmentList;
    const NrbfMemberType& carElement;
    const NrbfMemberType& environmentElement;
    std::string_view library;
  };
  explicit ProfileTemplates(const Classes& classes);

  // The bytes the general writer gives; nothing for a list whose array is longer than a
  // reader accepts (the general writer refuses it with the reason).
  std::optional<std::vector<std::uint8_t>> encode(const PlayerDataSerializeable& profile) const;
  // Nothing unless the bytes are exactly that layout with values that the general reader
  // accepts; then the same record it would give.
  std::optional<PlayerDataSerializeable> decode(std::span<const std::uint8_t> bytes) const;

 private:
  std::vector<std::uint8_t> head_;       // header, library, root record up to its values
  std::vector<std::uint8_t> carList_;    // list record and its _items reference, up to _size
  std::vector<std::uint8_t> envList_;
  std::vector<std::uint8_t> carArray_;   // element array record, length at kArrayLengthOffset
  std::vector<std::uint8_t> envArray_;
  std::vector<std::uint8_t> carRecord_;  // the first entry's class record (id 7)
  std::vector<std::uint8_t> envRecord_;  // the same for environments; its id is patched in
};

}  // namespace vg
