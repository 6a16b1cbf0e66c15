// The quit-confirmation dialog that the back key opens on the main menu.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

// Builds "ExitDialog" (inactive): confirm quits the application, cancel closes the dialog.
GameObject& BuildExitDialog(UISceneContext& ctx);

}  // namespace vg
