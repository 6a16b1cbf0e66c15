// The congratulations popup opened when a coin video has been watched to the end: shows
// the reward, and its collect button pays it in gold.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class CongratsPopup : public Component {
 public:
  std::int32_t Reward = 50;
  Ref<Text> requiredCoins;
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;
  // Pays Reward in gold and saves, every time it is called; the scene's collect button
  // also closes the popup so that one video pays once.
  void giveReward();

 private:
  Ref<PlayerDataController> store_;
};

}  // namespace vg
