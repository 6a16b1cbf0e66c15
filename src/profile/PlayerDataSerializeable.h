// The saved profile record. Members keep the order and creation values of the save file's class.
#pragma once

#include <cstdint>

#include "platform/nrbf/NrbfList.h"
#include "profile/PlayerCar.h"
#include "profile/PlayerEnvironment.h"

namespace vg {

struct PlayerDataSerializeable {
  std::int32_t PlayerGold = 10000;
  std::int32_t PlayerCash = 100000;
  std::int32_t Rank = 1;
  std::int32_t xpoints = 0;
  NrbfList<PlayerCar> CarsList;
  NrbfList<PlayerEnvironment> envioronmentList;
  std::int32_t CurrentSelectedVehicle = 1;
  std::int32_t LastUnlockedVehicle = 1;
  std::int32_t CurrentMode = 1;
  std::int32_t CurrentEnvironment = 1;
  std::int32_t SelectedControl = 0;
  bool isSoundOn = true;
  bool isPromoClicked = false;
  std::int32_t currentSelectLevel = 1;
  bool isRateUSDone = false;
  std::int32_t LastUnlockedLevel = 1;
  float BestTime = 500000.0f;
  bool isNotFirstTime = false;
  float SensivityValue = 0.0f;
  bool isHighQuality = false;

  // Floats compare by value here (NaN is unequal); tests of exact bits compare the bytes.
  bool operator==(const PlayerDataSerializeable&) const = default;
};

}  // namespace vg
