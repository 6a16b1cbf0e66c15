// Promotion panel: draw on activation, follow on click.
#include "menus/PromoClickController.h"

#include "menus/PromoChoice.h"
#include "platform/engine/Engine.h"
#include "services/AnalyticsScript.h"

namespace vg {

void PromoClickController::refreshPromoData() { ChoosePromo(engine(), promo, promoImage, promoSpriteList); }

void PromoClickController::PromoteGame() {
  if (!FollowPromo(engine(), promo)) return;
  refreshPromoData();
  if (AnalyticsScript::instance) AnalyticsScript::instance->AddAnalyticsEvent("PromoClicked", {});
}

}  // namespace vg
