// The vehicle part of the host's state report ("vehicle"): the player's car (pose, speed,
// gear, engine speed, its inputs, canControl, each wheel's ground contact and slips, a
// trailer's hitch gap and bend), the chase camera's view and the control scheme. Null while
// no player's car exists.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

nlohmann::json VehicleState(const Engine& engine);

}  // namespace vg
