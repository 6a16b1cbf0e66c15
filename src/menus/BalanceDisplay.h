// The player's gold and cash on a screen other than the main menu (the garage, the
// environment screen), where a purchase is decided. It follows every change of the two
// balances while its screen is shown, whoever made it: a purchase, an upgrade, a reward.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class BalanceDisplay : public Component {
 public:
  Ref<Text> gold;  // either may be unset
  Ref<Text> cash;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
  bool shown_ = false;
  std::int32_t shownGold_ = 0, shownCash_ = 0;
};

}  // namespace vg
