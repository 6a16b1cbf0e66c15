// Loads a truck for a cargo or pickup run: a GoodsBehaviourController with one goods set per
// goods type, each a few loose crates (rigid bodies with a CrateController), all hidden until
// the controller shows the level's set. A car with a cargo bed carries them in the bed; one
// with a trailer on a rack on the trailer's roof; any other car carries nothing.
#pragma once

#include "level/missions/GoodsBehaviourController.h"
#include "platform/engine/Engine.h"
#include "platform/vehicle/CarController.h"

namespace vg {

struct CrateLook {
  static constexpr float kSize = 0.45f;  // metres, each side
  static constexpr float kMass = 12.0f;  // kg
};

// Null when the car has neither bed nor trailer.
GoodsBehaviourController* LoadTruckGoods(Engine& engine, CarController& truck);

}  // namespace vg
