// The garage's part of the host's state report ("garage"): which controller runs the
// garage screen, the car numbers of a switch, the car objects (shown or not, where, with
// their animation) and the fill of every stat bar image, which the widget report omits.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

// Null while no menu scene is loaded.
nlohmann::json GarageState();

}  // namespace vg
