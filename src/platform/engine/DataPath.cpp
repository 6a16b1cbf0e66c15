// Default data directory lookup.
#include "platform/engine/DataPath.h"

#include <cstdlib>

namespace vg {

// Picks the data directory from the environment, treating an empty variable like a missing one,
// trims trailing slashes before joining, and falls back to a folder under the working directory.
std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string DefaultPersistentDataPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return WithoutTrailingSeparator(std::string(xdg)) + "/vertigrade";
  if (const char* home = std::getenv("HOME"); home && *home)
    return WithoutTrailingSeparator(std::string(home)) + "/.local/share/vertigrade";
  return "./vertigrade-data";
}

}  // namespace vg
