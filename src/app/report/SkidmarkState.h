// Skid-mark part of the state report: marks laid so far and quads drawn (null without a
// skid-mark manager in the scene).
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

nlohmann::json SkidmarkState(const Engine& engine);

}  // namespace vg
