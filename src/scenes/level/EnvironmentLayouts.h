// One environment's tracks, laid out once and shared by every load of the level scene.
#pragma once

#include <memory>
#include <vector>

#include "level/TrackLayout.h"

namespace vg {

struct EnvironmentLayouts {
  std::vector<std::shared_ptr<const TrackLayout>> levels;  // level n is entry n - 1
  std::shared_ptr<const TrackLayout> freeDrive;
};

}  // namespace vg
