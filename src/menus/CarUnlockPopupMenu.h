// The confirmation popups for buying (gold) and upgrading (cash) the selected car: shows
// the price of the step the confirm button will pay for.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class CarUnlockPopupMenu : public Component {
 public:
  Ref<Text> requiredCoins;
  bool isUpgrade = false;  // set in the scene: false on the unlock popup, true on the upgrade popup
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;

 private:
  Ref<PlayerDataController> store_;
};

}  // namespace vg
