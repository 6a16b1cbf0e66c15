// The level scene's world: the ground, the water, the free-drive area with its coins and
// spawn point, and every level of the environment as an inactive object under the
// LevelsManager; only the level being played gets its decks, checkpoints, marker and cameras.
#pragma once

#include <cstdint>

#include "content/GameContent.h"
#include "level/LevelsManager.h"
#include "platform/engine/Engine.h"
#include "scenes/level/EnvironmentLayouts.h"

namespace vg {

// What the rest of the scene needs of the world.
struct LevelWorld {
  GameObject& freeMode;   // the free-drive area, inactive until free drive shows it
  GameObject& freeSpawn;  // where a free-drive car spawns and resets
};

// The ground, the water and the free-drive area.
LevelWorld BuildLevelWorld(Engine& e, const EnvironmentDefinition& tracks, const EnvironmentLayouts& laid);

// The LevelsManager with its shared props, and every level under it.
LevelsManager& BuildLevels(Engine& e, const EnvironmentDefinition& tracks, const EnvironmentLayouts& laid,
                           const LevelWorld& world);

// The number of the level whose track the scene builds: the one being played, or 0 in free
// drive (or without levels).
std::int32_t LevelToBuild(const LevelsManager& manager);

}  // namespace vg
