// The mode-selection screen and the notice shown before a menu advertisement.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildModeSelectionScreen(UISceneContext& ctx);
GameObject& BuildViewAdPopup(UISceneContext& ctx);

}  // namespace vg
