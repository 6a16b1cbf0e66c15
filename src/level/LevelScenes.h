// Which environment scene a restart of the level loads.
#pragma once

#include <string>

namespace vg {

class Engine;

// The scene of the profile's CurrentEnvironment. A value outside 1 to 3 (only a damaged
// save holds one) or no profile store means environment 1, with a warning, so a restart
// never leaves the player on a loading overlay that nothing replaces.
std::string EnvironmentSceneName(Engine& engine);

}  // namespace vg
