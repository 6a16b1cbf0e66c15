// Where the game keeps its files by default: the user's data directory.
#pragma once

#include <string>

namespace vg {

// $XDG_DATA_HOME/vertigrade, else $HOME/.local/share/vertigrade; never with a trailing '/'.
std::string DefaultPersistentDataPath();
// Removes trailing separators ("/a/b/" -> "/a/b"; "/" stays "/").
std::string WithoutTrailingSeparator(std::string path);

}  // namespace vg
