// Starts a run straight from the command line (--level ENV:N, --free-drive ENV) the way the
// menus would: once the menu scene has created the stores, it sets the mode, the chosen
// environment and level as the mode, environment and level screens set them, and loads the
// environment's scene as the garage's start does. It removes itself afterwards.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"
#include "profile/MConstants.h"

namespace vg {

class Engine;

class LevelShortcut : public Component {
 public:
  MConstants::GAME_MODES mode = MConstants::GAME_MODES::LEVEL;
  std::int32_t environment = 1;
  std::int32_t level = 1;  // level mode only

  void Update() override;

  // Puts a shortcut on a persistent object, to act in the first frame the menu is up.
  static void Install(Engine& engine, MConstants::GAME_MODES mode, std::int32_t environment, std::int32_t level);
};

}  // namespace vg
