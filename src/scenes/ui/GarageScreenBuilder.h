// The garage screen, with the garage variant the content names.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildGarageScreen(UISceneContext& ctx);

}  // namespace vg
