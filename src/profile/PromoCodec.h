// Encodes the promotion list as the bytes of "Promodata.Gd" and decodes them back.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profile/PromoDataSrialized.h"

namespace vg {

class PromoCodec {
 public:
  struct Decoded {
    std::optional<PromoDataSrialized> promos;
    std::string error;  // the reason when promos is empty; the caller adds the file name
  };

  static std::vector<std::uint8_t> encode(const PromoDataSrialized& promos);
  static Decoded decode(std::span<const std::uint8_t> bytes);
};

}  // namespace vg
