// Popups that only inform: the loading notice and the no-video notice.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildLoadingPopup(UISceneContext& ctx);
GameObject& BuildNoVideoPopup(UISceneContext& ctx);

}  // namespace vg
