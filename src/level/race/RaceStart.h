// Starts a lap race when its level starts: sets the scene's lap count from the level and
// releases the AI cars one after another (Level.DeActiveCameras).
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class Level;

class RaceStart : public Component {
 public:
  Ref<Level> level;
  std::int32_t laps = 2;

  void Awake() override;
  void Start() override;
};

}  // namespace vg
