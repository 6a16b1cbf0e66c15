// One environment of the saved profile: its number, price and lock.
#pragma once

#include <cstdint>

namespace vg {

struct PlayerEnvironment {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  bool isLocked = false;

  bool operator==(const PlayerEnvironment&) const = default;
};

}  // namespace vg
