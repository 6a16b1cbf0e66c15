// Promotion store: creation, load with recovery, default creation and durable save.
#include "profile/PromoDataController.h"

#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "profile/PromoCodec.h"
#include "profile/PromoData.h"

namespace vg {

void PromoDataController::Awake() {
  Instance = this;
  Load();
  engine().DontDestroyOnLoad(gameObject());
}

SaveFile PromoDataController::File() { return SaveFile(engine().log(), engine().persistentDataPath(), fileName); }

void PromoDataController::Load() {
  std::optional<PromoDataSrialized> read;
  const auto outcome = File().Read([&read](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
    PromoCodec::Decoded decoded = PromoCodec::decode(bytes);
    if (!decoded.promos) return decoded.error;
    read = std::move(decoded.promos);
    return std::nullopt;
  });
  writable_ = outcome.writable;
  if (outcome.found && read) {
    playerData = std::move(*read);
  } else {
    LoadSaveDeafultData();
  }
}

void PromoDataController::LoadSaveDeafultData() {
  playerData = PromoDataSrialized{};
  playerData.PromoListList = {};
  GameObject* holder = defaultPlayerDataObject.get();
  const PromoData* defaults = holder ? holder->GetComponent<PromoData>() : nullptr;
  if (!defaults) {
    engine().log().Error("No PromoData defaults on defaultPlayerDataObject; the promotion list is not saved");
    return;
  }
  for (const Ref<PromoDataScript>& promo : defaults->PromoListList) {
    if (!promo) {
      engine().log().Error("PromoData lists a missing promotion; it is left out of the list");
      continue;
    }
    // Each authored link is a string object of its own, as the scene gives them.
    playerData.PromoListList.push_back(
        PromoDataSerializeableScript{promo->Id, makeNrbfString(promo->gameLink), promo->isPromoClicked});
  }
  Save();
}

void PromoDataController::Save() {
  if (!writable_) return;  // said once, when the file could not be read
  File().Write([this] { return PromoCodec::encode(playerData); });
}

}  // namespace vg
