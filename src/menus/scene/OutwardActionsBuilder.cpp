// Outward actions of the main menu and their popups.
#include "menus/scene/OutwardActionsBuilder.h"

#include "menus/scene/SceneWidgets.h"

namespace vg {

void BindOutwardActions(UISceneContext& ctx, GameObject& mainMenu) {
  // The outward-action operations of the menu controller are bound here once they exist.
  (void)ctx;
  (void)mainMenu;
}

GameObject& BuildFreeGoldPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "FreeGoldPopup", "Free gold");
  MakeText(ctx.engine, popup, "Message", "Watch a video to earn gold");
  MakeButton(ctx.engine, popup, "WatchButton", "Watch");
  return popup;
}

GameObject& BuildPrivacyPolicyPopup(UISceneContext& ctx) {
  GameObject& popup = MakePopup(ctx, "PrivacyPolicyPopup", "Privacy policy");
  MakeText(ctx.engine, popup, "PolicyText", ctx.content.links.privacyPolicyText);
  return popup;
}

}  // namespace vg
