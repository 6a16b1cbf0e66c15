// One game of the promotion-button list, authored in the scene and never saved.
#pragma once

#include <string>

namespace vg {

struct AdsList {
  std::string Name;
  std::string Icon;           // square sprite
  std::string RectangleIcon;  // rectangular sprite; empty when the game has none
  std::string BundleId;       // the game's store package identifier
};

}  // namespace vg
