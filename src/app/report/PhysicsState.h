// The state report's "physics" section: step count and state hash, contact and trigger pair
// counts, and every body with its pose and velocity. Null without a physics module.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

nlohmann::json PhysicsState(const Engine& engine);

}  // namespace vg
