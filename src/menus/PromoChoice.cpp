// Choosing and following promotions of the promotion store.
#include "menus/PromoChoice.h"

#include "menus/OutwardLink.h"
#include "platform/engine/Engine.h"
#include "profile/PromoDataController.h"

namespace vg {
namespace {

// Picks promotions by random draw and records the ones followed. Choosing copies a stored entry
// into the caller's `promo`; following matches that copy back to the store by Id, flags both,
// saves and opens the link.
void ShowImage(const Ref<Image>& image, bool shown) {
  if (image) image->gameObject().SetActive(shown);
}

}  // namespace

void ChoosePromo(Engine& engine, std::optional<PromoDataSerializeableScript>& promo, const Ref<Image>& promoImage,
                 const std::vector<std::string>& promoSpriteList) {
  if (!PromoDataController::Instance) {
    ShowImage(promoImage, false);
    return;
  }
  const auto& list = PromoDataController::Instance->playerData.PromoListList;
  const int count = static_cast<int>(list.size());
  // Draws can repeat, so the bound ends the search when everything has been followed. A lone
  // unfollowed entry can be missed: among five, twenty even draws miss it about 1% of the time. An
  // empty list makes no draw.
  for (int attempt = 0; attempt < 4 * count; ++attempt) {
    promo = list[static_cast<std::size_t>(engine.random().Range(0, count))];
    if (promo->isPromoClicked) continue;
    // The Id comes from the save file: one without a picture cannot be shown.
    const std::int64_t picture = static_cast<std::int64_t>(promo->Id) - 1;
    // Id 3 takes sprite 2, while Id 0 gives -1 and is refused.
    if (picture < 0 || picture >= static_cast<std::int64_t>(promoSpriteList.size())) {
      engine.log().Warning("No promotion picture for Id " + std::to_string(promo->Id) + "; the promotion is hidden");
      ShowImage(promoImage, false);
      return;
    }
    ShowImage(promoImage, true);
    if (promoImage) promoImage->sprite = promoSpriteList[static_cast<std::size_t>(picture)];
    return;
  }
  ShowImage(promoImage, false);
}

bool FollowPromo(Engine& engine, std::optional<PromoDataSerializeableScript>& promo) {
  if (!promo || !PromoDataController::Instance) {
    engine.log().Warning("No promotion to follow");
    return false;
  }
  PromoDataController& store = *PromoDataController::Instance;
  // No early exit, so entries sharing the Id are flagged together.
  for (PromoDataSerializeableScript& entry : store.playerData.PromoListList)
    if (entry.Id == promo->Id) entry.isPromoClicked = true;
  promo->isPromoClicked = true;
  // Saved before the link opens, since that may take the player out of the game.
  store.Save();
  OpenOutwardLink(engine, promo->gameLink ? *promo->gameLink : std::string());
  // True means the promotion was marked, whether or not its link could be opened.
  return true;
}

}  // namespace vg
