// The level-up popup: shows the rank about to be reached and its reward; its collect
// button pays the reward in gold and raises the rank.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class LevelUpMenuManager : public Component {
 public:
  std::int32_t Reward = 50;
  Ref<Text> requiredCoins;
  Ref<Text> rankText;
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;
  // Pays Reward, raises Rank by one and saves, every time it is called.
  void giveReward();

 private:
  Ref<PlayerDataController> store_;
};

}  // namespace vg
