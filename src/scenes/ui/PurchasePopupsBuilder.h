// The purchase and reward popups: car unlock and upgrade confirmations, out of cash, the
// video reward, the level-up reward, and the free-gold offer's part.
#pragma once

#include <functional>

#include "scenes/ui/UISceneContext.h"

namespace vg {

GameObject& BuildCarUnlockPopup(UISceneContext& ctx);
GameObject& BuildCarUpgradePopup(UISceneContext& ctx);
GameObject& BuildOutOfCashPopup(UISceneContext& ctx);
GameObject& BuildCongratsPopup(UISceneContext& ctx);
GameObject& BuildLevelUpPopup(UISceneContext& ctx);
// Puts the free-gold offer on `popup` (the reward a video pays, from the congratulations
// popup, which must be built already) and answers the handler of its watch button.
std::function<void()> AddFreeGoldOffer(UISceneContext& ctx, GameObject& popup);

}  // namespace vg
