// The HUD's full-screen black overlay plays as a fade: each time it is shown it clears again
// and hides itself half a second of real time later (the countdown and the pickup show it).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace vg {

class BlackFade : public Component {
 public:
  static constexpr double kSeconds = 0.5;

  void OnEnable() override;

 private:
  Routine Fade();
};

}  // namespace vg
