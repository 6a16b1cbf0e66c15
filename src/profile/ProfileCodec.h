// Encodes the profile record as the bytes of "GameState.Gd" and decodes them back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profile/PlayerDataSerializeable.h"

namespace vg {

class ProfileCodec {
 public:
  struct Decoded {
    std::optional<PlayerDataSerializeable> profile;
    std::string error;  // the reason when profile is empty; the caller adds the file name
  };

  // Through the record templates of our own layout; the general reader takes any other.
  static std::vector<std::uint8_t> encode(const PlayerDataSerializeable& profile);
  static Decoded decode(std::span<const std::uint8_t> bytes);

  // The general writer and reader alone: the reference that the templates are held to.
  static std::vector<std::uint8_t> encodeGeneral(const PlayerDataSerializeable& profile);
  static Decoded decodeGeneral(std::span<const std::uint8_t> bytes);
  // The templates alone: nothing where they do not apply.
  static std::optional<std::vector<std::uint8_t>> encodeTemplates(const PlayerDataSerializeable& profile);
  static std::optional<PlayerDataSerializeable> decodeTemplates(std::span<const std::uint8_t> bytes);
};

}  // namespace vg
