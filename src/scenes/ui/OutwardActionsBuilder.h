// The main menu's outward actions (rate, more games, social pages, leaderboard, free gold,
// privacy policy, share, promotion) and their two popups.
#pragma once

#include "scenes/ui/UISceneContext.h"

namespace vg {

// Binds the outward-action buttons that BuildMainMenuScreen created on `mainMenu`.
void BindOutwardActions(UISceneContext& ctx, GameObject& mainMenu);
GameObject& BuildFreeGoldPopup(UISceneContext& ctx);
GameObject& BuildPrivacyPolicyPopup(UISceneContext& ctx);

}  // namespace vg
