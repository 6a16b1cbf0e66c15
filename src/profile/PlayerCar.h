// One car of the saved profile, with its prices, upgrades, stats and locks.
#pragma once

#include <cstdint>

namespace vg {

struct PlayerCar {
  std::int32_t ID = 0;
  std::int32_t UnlockPrice = 0;
  std::int32_t UpgradePrice = 0;
  std::int32_t UpgradeLevel = 0;
  float Speed = 0.0f;
  float Acceleration = 0.0f;
  float Control = 0.0f;
  float N2O = 0.0f;
  bool isLocked = false;
  bool isFullyUpgraded = false;

  bool operator==(const PlayerCar&) const = default;
};

}  // namespace vg
