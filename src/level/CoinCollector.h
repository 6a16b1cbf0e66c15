// A free-drive coin: a trigger volume that the player's car collects once. The pickup shows
// the HUD's coin-added indicator, plays the shared pickup effect at the coin for a second and
// removes the coin; the indicator credits the gold.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class CoinCollector : public Component {
 public:
  static constexpr float kEffectSeconds = 1.0f;

  void OnTriggerEnter(Collider& other) override;
  void stopAnim();
};

}  // namespace vg
