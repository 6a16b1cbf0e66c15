// The main menu screen: balance and rank texts, play, settings, the outward-action buttons
// and the promotion icon.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

// Builds "MainMenu" and hands the menu controller its texts and promotion icon.
GameObject& BuildMainMenuScreen(UISceneContext& ctx);

}  // namespace vg
