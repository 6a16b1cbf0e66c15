// Settings popup.
#include "menus/scene/SettingsPopupBuilder.h"

#include "menus/scene/SceneWidgets.h"

namespace vg {

// Builds the settings popup, which holds only the shared backdrop, title and Close button.
GameObject& BuildSettingsPopup(UISceneContext& ctx) { return MakePopup(ctx, "SettingsPopup", "Settings"); }

}  // namespace vg
