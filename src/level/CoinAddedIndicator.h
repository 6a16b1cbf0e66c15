// The HUD's coin-added indicator. Each pickup shows it and, after a short animation, it
// credits that pickup through the HUD's AddCoins: one credit per pickup, even when a second
// coin is picked up while it is still showing. Every credit is saved at once, since free
// drive has no end that saves and the menu scene reads the file again. Credits still due
// when the scene goes away are paid then.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class CoinAddedIndicator : public Component {
 public:
  static constexpr std::int32_t kCoinGold = 10;  // what AddCoins pays for one pickup
  float showSeconds = 0.5f;  // how long the indicator shows before it credits

  void Show();
  void CreditCoin();
  // Leaving the scene pays what is still being shown, so no pickup is lost to a quick exit.
  void OnDestroy() override;
  std::int32_t creditsDue() const { return due_; }

 private:
  std::int32_t due_ = 0;
};

}  // namespace vg
