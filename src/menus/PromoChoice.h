// The promotion panels' shared steps: choosing an unfollowed promotion from the promotion
// store for a panel's image, and following the chosen one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "profile/PromoDataSerializeableScript.h"

namespace vg {

class Engine;

// Draws up to four times the list's length for an entry not yet followed; on a hit it
// becomes `promo` and `promoImage` shows its picture, otherwise the image is hidden.
// `promo` keeps the last entry drawn, as the panels expect.
void ChoosePromo(Engine& engine, std::optional<PromoDataSerializeableScript>& promo, const Ref<Image>& promoImage,
                 const std::vector<std::string>& promoSpriteList);

// Marks every stored entry with the chosen promotion's Id, saves the store and opens the
// promotion's link. False when there is nothing to follow (no promotion chosen, no store).
bool FollowPromo(Engine& engine, std::optional<PromoDataSerializeableScript>& promo);

}  // namespace vg
