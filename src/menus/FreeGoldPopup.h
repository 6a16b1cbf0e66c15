// The free-gold popup of the main menu: offers the coin reward for watching a rewarded
// video. A finished video opens the congratulations popup, which pays.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class CongratsPopup;

class FreeGoldPopup : public Component {
 public:
  Ref<Text> rewardText;          // the amount a watched video pays
  Ref<CongratsPopup> congrats;   // the popup that pays it

  void OnEnable() override;
  // Asks the ad broker for a coin video (not a level unlock).
  void WatchVideo();
};

}  // namespace vg
