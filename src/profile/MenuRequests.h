// The static state that crosses between the menu scene and the level scenes, in one place
// below both: the requests a finished level leaves for the next start of the menu scene
// (open the garage, open the level choice, show the rank-up popup) and the copy of the
// sensitivity slider the settings leave for the HUD. The classes that own these fields by
// name (MainMenuManager, HudMenuManager) alias them, so either side reaches them without
// including the other.
#pragma once

#include "platform/engine/StaticState.h"

namespace vg {

struct MenuRequests {
  static inline bool isGoToGrage = false;
  static inline bool isGoToCampaign = false;
  static inline bool isRankUp = false;
  static inline float sensitivity = 0.0f;  // nothing reads it

  static void ResetStaticStateForTests() {
    isGoToGrage = isGoToCampaign = isRankUp = false;
    sensitivity = 0.0f;
  }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
};

}  // namespace vg
