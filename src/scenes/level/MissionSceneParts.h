// The level scene's mission and scenery pieces: a pickup level's zone with its loading
// platform, waiting goods, walking figures and boarding camera; and what the player's car
// carries in a run (its goods on cargo and pickup levels, the exhaust, brake lights, paddle
// wheels, hood view and checkpoint arrow).
#pragma once

#include "content/LevelDefinition.h"
#include "level/TrackLayout.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarController.h"

namespace vg {

struct MissionLook {
  static constexpr float kArrowHides = 18.0f;  // metres from the checkpoint's target
  static constexpr int kFigures = 3;
};

// Builds the pickup zone of `level` (which has one) under the level's root object.
void BuildPickupZone(Engine& engine, GameObject& levelRoot, const PickupContent& pickup, const TrackLayout& track);

// Dresses a freshly spawned player's car; `level` is the level being played, null in free drive.
void DressPlayerCar(Engine& engine, CarController& car, const LevelDefinition* level);

}  // namespace vg
