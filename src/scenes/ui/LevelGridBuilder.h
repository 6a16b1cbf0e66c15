// The level grid on the environment-selection screen, and the popup that offers a level for
// a video.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

// Adds the grid to `environmentScreen`.
void BuildLevelGrid(UISceneContext& ctx, GameObject& environmentScreen);
GameObject& BuildLevelUnlockPopup(UISceneContext& ctx);

}  // namespace vg
