// The level scene's controllers: the car spawner, the checkpoint chain's controller, the
// catcher of a car that leaves the world, the best run's recorder and ghost, the back key and
// the exit restorer, and the autodrive (switched off).
#pragma once

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "scenes/level/EnvironmentLayouts.h"
#include "scenes/level/LevelHudBuilder.h"
#include "scenes/level/LevelTrackBuilder.h"

namespace vg {

void BuildLevelControllers(Engine& e, const GameContent& content, const EnvironmentDefinition& tracks,
                           const EnvironmentLayouts& laid, const LevelWorld& world, const LevelHud& view);

}  // namespace vg
