// The settings popup: driving control scheme, sound, and graphics quality. Each choice takes
// effect at once (quality one second of real time later), goes into the profile and is
// saved. Without a profile store it changes only what needs no profile.
#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace vg {

class SettingMenuManger : public Component {
 public:
  // The three scheme choices; each sprite pair is {not selected, selected}.
  Ref<Image> Tilt, Steering, buttons;
  std::array<std::string, 2> TiltSprite, SteeringSprite, buttonsSprite;
  Ref<Toggle> toggleSound;
  Ref<Toggle> toggleQuality;  // optional
  Ref<GameObject> qualityDialog;       // notice shown while a quality change is applied
  Ref<GameObject> highQualityWarning;  // part of the notice, only when switching high quality on

  // Shows the stored choices, re-applying the scheme.
  void OnEnable() override;

  // 0 on-screen buttons, 1 tilt, 2 steering wheel; any other index only saves.
  void ChangeController(int index);
  void ToggleSound();
  void ToggleQuality();
  void changeQuality();

 private:
  Routine ChangeQualityAfterASecond();
  void SaveProfile();
};

}  // namespace vg
