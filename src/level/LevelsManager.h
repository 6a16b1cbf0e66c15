// The level scene's bootstrap and shared props: activates the level chosen in the menus (or
// none in free drive), picks a sky, and holds the lap counters, the guide marker, the
// checkpoint material, the win sound and the free-drive area.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Level;

class LevelsManager : public Component {
 public:
  static inline Ref<LevelsManager> instance;

  std::vector<Ref<Level>> Levels;  // level n is entry n - 1
  std::int32_t currentLevelsNumbersOfLaps = 2;
  std::int32_t totalVehicleReachedBeforePlayer = 0;
  std::int32_t PlayerPosition = 0;
  std::int32_t PlayerLaps = 0;
  float startTime = 0;
  float endTime = 0;
  std::string greenCheckPointMaterial;
  Ref<GameObject> Bot;
  Ref<GameObject> coinAnim;
  Ref<AudioSource> winSoundSource;
  Ref<GameObject> freeMode;
  Ref<GameObject> freeModeSpawnPoint;
  std::vector<std::string> skyMats;

  void Awake() override;

  void SetStartTime();
  void SetEndTime();

  // The level being played: entry CurrentLevelNumber - 1, with the number kept within the
  // scene's levels (a win of the last level asks for one past it). Null without levels.
  Level* CurrentLevel() const;
  // The level number the scene plays (CurrentLevelNumber within 1 to the level count).
  std::int32_t CurrentLevelNumber() const;
};

}  // namespace vg
