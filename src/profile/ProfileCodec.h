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

  static std::vector<std::uint8_t> encode(const PlayerDataSerializeable& profile);
  static Decoded decode(std::span<const std::uint8_t> bytes);
};

}  // namespace vg
