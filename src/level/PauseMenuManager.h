// The pause screen of a level scene. Activating it slows game time to a thousandth and
// mutes the sound; from the second pause of a scene on, each pause also asks for a gameplay
// interstitial. Its buttons resume, leave to the menus or restart the level.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class PauseMenuManager : public Component {
 public:
  static constexpr float kPausedTimeScale = 0.001f;

  std::int32_t count = 0;  // pauses counted for the advertisement rule

  void OnEnable() override;

  void showAd();
  void Resume();
  void Continue();
  void Retry();

 private:
  void RestoreTimeAndSound();
};

}  // namespace vg
