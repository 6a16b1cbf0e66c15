// The HUD's coin-added indicator. Each pickup shows it and, after a short animation, it
// credits that pickup through the HUD's AddCoins: one credit per pickup, even when a second
// coin is picked up while it is still showing. Every credit is saved at once, since free
// drive has no end that saves and the menu scene reads the file again.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class CoinAddedIndicator : public Component {
 public:
  float showSeconds = 0.5f;  // how long the indicator shows before it credits

  void Show();
  void CreditCoin();
  std::int32_t creditsDue() const { return due_; }

 private:
  std::int32_t due_ = 0;
};

}  // namespace vg
