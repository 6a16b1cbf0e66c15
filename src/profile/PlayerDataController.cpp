// Profile store: creation, load with recovery, default creation and durable save.
#include "profile/PlayerDataController.h"

#include <optional>
#include <utility>

#include "platform/engine/Engine.h"
#include "profile/CarUpgrade.h"
#include "profile/PlayerData.h"
#include "profile/ProfileCodec.h"

namespace vg {

// Keeps one profile store alive across scenes and ties the profile in memory to its save file.
// Awake publishes the instance and then loads; a load that yields no profile builds one from the
// scene's defaults and saves it at once. Load also records whether this run may write, and Save
// obeys that, so files that must not be replaced stay as they are.
void PlayerDataController::Awake() {
  Instance = this;
  Load();
  engine().DontDestroyOnLoad(gameObject());
}

SaveFile PlayerDataController::File() { return SaveFile(engine().log(), engine().persistentDataPath(), fileName); }

void PlayerDataController::Load() {
  std::optional<PlayerDataSerializeable> read;
  const auto outcome = File().Read([&read](std::span<const std::uint8_t> bytes) -> std::optional<std::string> {
    ProfileCodec::Decoded decoded = ProfileCodec::decode(bytes);
    if (!decoded.profile) return decoded.error;
    read = std::move(decoded.profile);
    return std::nullopt;
  });
  // Set before the fallback below, because LoadSaveDeafultData ends in Save: when this is false,
  // the default profile lives in memory and is not written.
  writable_ = outcome.writable;
  if (outcome.found && read) {
    playerData = std::move(*read);
  } else {
    LoadSaveDeafultData();
  }
}

void PlayerDataController::LoadSaveDeafultData() {
  // If the defaults object is missing, these creation values stay in use: 10000 gold, 100000 cash
  // and two empty lists.
  playerData = PlayerDataSerializeable{};
  GameObject* holder = defaultPlayerDataObject.get();
  const PlayerData* defaults = holder ? holder->GetComponent<PlayerData>() : nullptr;
  if (!defaults) {
    // Saving a profile without cars would make the garages unusable on every later start.
    engine().log().Error("No PlayerData defaults on defaultPlayerDataObject; the new profile is not saved");
    return;
  }
  playerData.PlayerCash = defaults->PlayerCash;
  playerData.PlayerGold = defaults->PlayerGold;

  playerData.CarsList = {};
  for (const Ref<DataContainerCar>& car : defaults->CarsList) {
    if (!car) {
      engine().log().Error("PlayerData lists a missing car; it is left out of the new profile");
      continue;
    }
    PlayerCar entry{car->ID, car->UnlockPrice, car->UpgradePrice, car->UpgradeLevel};
    SetStats(entry, StatsOf(*car));
    entry.isLocked = car->isLocked;
    entry.isFullyUpgraded = car->isFullyUpgraded;
    playerData.CarsList.push_back(entry);
  }
  playerData.envioronmentList = {};
  for (const Ref<PlayerEnvironmentDefaultData>& environment : defaults->envioronmentList) {
    if (!environment) {
      engine().log().Error("PlayerData lists a missing environment; it is left out of the new profile");
      continue;
    }
    playerData.envioronmentList.push_back(
        PlayerEnvironment{environment->ID, environment->UnlockPrice, environment->isLocked});
  }
  Save();
}

void PlayerDataController::Save() {
  // Counts the request even when writing is barred, so saveCount can rise while lastSaveWritten
  // stays false.
  ++saveCount;
  lastSaveWritten = false;
  if (!writable_) return;  // said once, when the file could not be read
  lastSaveWritten = File().Write([this] { return ProfileCodec::encode(playerData); });
}

}  // namespace vg
