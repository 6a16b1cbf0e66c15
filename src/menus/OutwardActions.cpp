// Outward actions of the main menu.
#include "menus/OutwardActions.h"

#include <string>

#include "menus/MainMenuManager.h"
#include "menus/OutwardLink.h"
#include "menus/PromoChoice.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "profile/MConstants.h"
#include "services/AnalyticsScript.h"

namespace vg {
namespace {

// Carries out the main menu's outward buttons on the controller passed in and keeps no state of
// its own. Links go through OpenOutwardLink, the free-gold and privacy buttons open popups through
// showSubMenu, and the promotion works on the controller's promo fields. Events pass through
// Report, which drops them when there is no analytics service.
void Report(const std::string& event, const AnalyticsParameters& parameters = {}) {
  if (AnalyticsScript::instance) AnalyticsScript::instance->AddAnalyticsEvent(event, parameters);
}

}  // namespace

void OutwardActions::RateUs(MainMenuManager& menu) {
  // The result is not looked at, so the event is sent even when the link is refused.
  OpenOutwardLink(menu.engine(), MConstants::RATE_US);
  Report("Rate Us");
}

void OutwardActions::MoreGames(MainMenuManager& menu) {
  OpenOutwardLink(menu.engine(), menu.developerPageLink);
  Report("More Games");
}

void OutwardActions::FB(MainMenuManager& menu) {
  OpenOutwardLink(menu.engine(), menu.facebookPageLink);
  Report("FB");
}

void OutwardActions::youtubeSub(MainMenuManager& menu) {
  OpenOutwardLink(menu.engine(), menu.youtubeChannelLink);
  Report("Youtube");
}

void OutwardActions::ShowLeaderBoard(MainMenuManager&) { Report("Leaderboard"); }

void OutwardActions::AdGold(MainMenuManager& menu) {
  menu.showSubMenu(SubMenuNames::FREE_GOLD_POPUP);
  Report("FreeGold", {{"position", "MainMenu"}});
}

void OutwardActions::PrivacyPolicyGame(MainMenuManager& menu) {
  menu.showSubMenu(SubMenuNames::PRIVACY_POLICY);
  Report("Privacy Policy");
}

void OutwardActions::shareText(MainMenuManager& menu) {
  // No chooser around the intent: the system decides how to offer the share targets.
  AndroidBridge& bridge = AndroidBridge::Current();
  const std::string intentClass = "android.content.Intent";
  const AndroidObject intent = bridge.NewObject(intentClass, {});
  // The action and the extra keys are read from the Intent class, so their values are not repeated
  // here.
  bridge.Call(intent, "setAction", {bridge.GetStatic(intentClass, "ACTION_SEND")});
  bridge.Call(intent, "setType", {std::string("text/plain")});
  bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_SUBJECT"), menu.subject});
  bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_TEXT"), menu.body});
  // Starting from an activity spares the intent the new-task flag that Android asks of other
  // contexts.
  const AndroidObject activity =
      AsObject(bridge.GetStatic(AndroidBridge::kPlayerClass, AndroidBridge::kCurrentActivity));
  bridge.Call(activity, "startActivity", {intent});
}

void OutwardActions::PromoteGame(MainMenuManager& menu) {
  // A promotion that was not followed is not redrawn and sends no event.
  if (!FollowPromo(menu.engine(), menu.promo)) return;
  // Comes after FollowPromo, which still needs the entry that was clicked.
  refreshPromoData(menu);
  Report("PromoClicked");
}

void OutwardActions::refreshPromoData(MainMenuManager& menu) {
  ChoosePromo(menu.engine(), menu.promo, menu.promoImage, menu.promoSpriteList);
}

}  // namespace vg
