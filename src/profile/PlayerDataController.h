// The profile store: owns the player's profile for the whole run, loads it from
// "GameState.Gd" when created (or builds it from the scene's defaults) and saves on request.
#pragma once

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "profile/PlayerDataSerializeable.h"
#include "profile/SaveFile.h"

namespace vg {

class PlayerDataController : public Component {
 public:
  static inline Ref<PlayerDataController> Instance;

  PlayerDataSerializeable playerData;
  Ref<GameObject> defaultPlayerDataObject;  // carries the PlayerData defaults
  std::string fileName = "/GameState.Gd";
  // How often Save ran on this store; the host reports it so scripts can check when the game saves.
  std::int64_t saveCount = 0;
  // False when the last Save did not reach the file (a full disk, or a file this run must not
  // replace): the screen that saved can tell the player that progress was not kept.
  bool lastSaveWritten = true;

  void Awake() override;

  void Save();
  void Load();
  void LoadSaveDeafultData();

 private:
  SaveFile File();

  bool writable_ = true;  // false when the load found files that a save could harm
};

}  // namespace vg
