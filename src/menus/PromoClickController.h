// A promotion panel: shows a game of the promotion store the player has not followed yet,
// chosen afresh each time the panel is shown, and follows it on a click.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "profile/PromoDataSerializeableScript.h"

namespace vg {

class PromoClickController : public Component {
 public:
  std::optional<PromoDataSerializeableScript> promo;  // empty until a promotion is drawn
  Ref<Image> promoImage;
  std::vector<std::string> promoSpriteList;  // entry n - 1: the picture of promotion n

  void OnEnable() override { refreshPromoData(); }

  void refreshPromoData();
  void PromoteGame();
};

}  // namespace vg
