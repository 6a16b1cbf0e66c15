// The state report's "level" section: what a level run shows and has decided so far.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

// Null outside a level scene.
nlohmann::json LevelState(Engine& engine);

}  // namespace vg
