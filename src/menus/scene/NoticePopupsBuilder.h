// Popups that only inform: the loading notice and the no-video notice.
#pragma once

#include "menus/scene/UISceneContext.h"

namespace vg {

GameObject& BuildLoadingPopup(UISceneContext& ctx);
GameObject& BuildNoVideoPopup(UISceneContext& ctx);

}  // namespace vg
