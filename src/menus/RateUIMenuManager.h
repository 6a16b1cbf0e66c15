// The two-page rating prompt: first asks whether the player enjoys the game, then asks
// for a rating on the store. An answer is remembered in the profile.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class RateUIMenuManager : public Component {
 public:
  Ref<GameObject> UI1;  // "enjoying the game?"
  Ref<GameObject> UI2;  // "rate us"

  void OnEnable() override;

  void enjoyingGame();
  void closeRateUs();
  void RateUSURL();
  void NeverShoRateUS();

 private:
  void MarkAnswered();
};

}  // namespace vg
