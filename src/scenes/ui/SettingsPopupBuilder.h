// The settings popup: control scheme, sound, graphics quality, sensitivity.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildSettingsPopup(UISceneContext& ctx);

}  // namespace vg
