// Host commands for level runs: "autodrive on|off" switches the centreline driver of the
// current level scene.
#pragma once

#include <string>
#include <string_view>

namespace vg {

class Engine;

// True when `cmd` is a level command; `error` is then empty on success.
bool RunLevelCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error);

}  // namespace vg
