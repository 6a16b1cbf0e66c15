// The level scene "Car_Stunt_Levels" (every environment's scene name): built from the
// authored tracks of the environment the profile has chosen. It holds every level as an
// inactive object with its decks, rails, checkpoint chain, start marker and cameras; the
// free-drive area; the ground and water; the HUD with the driving controls; the results and
// pause screens as inactive objects; the level controllers; the chase camera, orbit camera
// and minimap; and the autodrive, switched off.
#pragma once

#include <memory>
#include <vector>

#include "content/GameContent.h"
#include "platform/engine/Engine.h"
#include "scenes/level/EnvironmentLayouts.h"

namespace vg {

// Lays out every environment's tracks (environments that borrow share the same layouts).
std::vector<EnvironmentLayouts> LayOutEnvironments(const GameContent& content);

// Builds the scene for environment `environment` (1-based; one outside the content builds
// environment 1's).
void BuildLevelScene(Engine& engine, const GameContent& content, const std::vector<EnvironmentLayouts>& layouts,
                     int environment);

// Registers the level scene under MConstants::Env_1 (and Env_2, Env_3 when they differ);
// each load builds the environment in the profile's CurrentEnvironment.
void RegisterLevelScene(Engine& engine, std::shared_ptr<const GameContent> content);

}  // namespace vg
