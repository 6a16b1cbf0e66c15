// The environment-selection screen (which also carries the level grid) and the environment
// unlock popup.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildEnvironmentSelectionScreen(UISceneContext& ctx);
GameObject& BuildEnvUnlockPopup(UISceneContext& ctx);

}  // namespace vg
