// The lap race of a level scene: the checker, lap line and finish zone by the start, the
// waypoints and brake zones the AI cars use, the AI cars on the grid, and the navigation
// mesh they plan on.
#pragma once

#include "content/GameContent.h"
#include "content/LevelDefinition.h"
#include "level/Level.h"
#include "level/LevelsManager.h"
#include "level/TrackLayout.h"
#include "scenes/level/EnvironmentLayouts.h"
#include "platform/engine/Engine.h"

namespace vg {

// Under the level's object, so all of it comes and goes with the level.
void BuildRace(Engine& e, Level& level, const RaceContent& race, const TrackLayout& t, const GameContent& content);
// The races of an environment's levels; the level the run plays hands its track's mesh to
// the navigation module (only that one is built).
void BuildRaces(Engine& e, const GameContent& content, const EnvironmentDefinition& env,
                const EnvironmentLayouts& laid, const LevelsManager& manager);
// The player's car is every AI car's navigation target.
void WireOpponents(Engine& e, GameObject& player);

}  // namespace vg
