// The purchase and reward popups: car unlock and upgrade confirmations, out of cash, the
// video reward and the level-up reward.
#pragma once

#include "menus/scene/UISceneContext.h"

namespace vg {

GameObject& BuildCarUnlockPopup(UISceneContext& ctx);
GameObject& BuildCarUpgradePopup(UISceneContext& ctx);
GameObject& BuildOutOfCashPopup(UISceneContext& ctx);
GameObject& BuildCongratsPopup(UISceneContext& ctx);
GameObject& BuildLevelUpPopup(UISceneContext& ctx);

}  // namespace vg
