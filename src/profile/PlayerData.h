// The scene-authored defaults of a new profile: starting balances, cars and environments,
// in number order.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/DataContainerCar.h"
#include "profile/PlayerEnvironmentDefaultData.h"

namespace vg {

class PlayerData : public Component {
 public:
  std::int32_t PlayerGold = 100;
  std::int32_t PlayerCash = 100;
  std::vector<Ref<DataContainerCar>> CarsList;
  std::vector<Ref<PlayerEnvironmentDefaultData>> envioronmentList;
};

}  // namespace vg
