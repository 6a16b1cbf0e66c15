// The `opponents` section of the state report: the AI cars of the level being played.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace vg {

// One entry per AI car of the active level, in the level's order; empty without a race.
nlohmann::json OpponentsState(Engine& engine);

}  // namespace vg
