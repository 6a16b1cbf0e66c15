// The end-of-run section of the state report: the results screen's outcome and rewards, the
// pause screen, the free-drive coins, and the time scale that the pause changes.
#pragma once

#include <nlohmann/json.hpp>

namespace vg {

class Engine;

// Null outside a level scene.
nlohmann::json EndOfRunState(Engine& engine);

}  // namespace vg
