// The out-of-cash popup: how much is missing and what the player has. For a car or an
// environment that the gold does not buy it shows gold; when the upgrade gate refuses for
// lack of cash it shows the cash missing for the upgrade and the cash balance.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataController.h"

namespace vg {

class OutOfCashMenu : public Component {
 public:
  // True when the popup is about a car, false when about an environment. Holds its last
  // value for the rest of the run.
  static inline bool isCarBuy = false;

  Ref<Text> totalCoins;
  Ref<Text> requiredCoins;
  Ref<Text> title;  // names the balance that falls short
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;  // the gold shortfall for the current car or environment
  // Called by the upgrade gate once the popup is shown: the cash shortfall of the upgrade.
  void ShowCashShortfall();

  static void ResetStaticStateForTests() { isCarBuy = false; }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);

 private:
  void Show(const char* heading, std::int32_t missing, std::int32_t balance);

  Ref<PlayerDataController> store_;
};

}  // namespace vg
