// The state report's "missions" section: the crates of a cargo or pickup run, the pickup
// zone and its figures, and the player's car's effects (exhaust, brake lights, paddle
// wheels, hood view, checkpoint arrow), as on and off states a script can check.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

// Null outside a level scene.
nlohmann::json MissionState(Engine& engine);

}  // namespace vg
