// One environment as authored, the content of one environment file: its ground and water,
// its free-drive area and its levels in grid order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/LevelDefinition.h"
#include "content/TrackContent.h"

namespace vg {

struct FreeDriveContent {
  std::optional<TrackPose> spawn;  // when absent: the track's start marker
  TrackContent track;
};

struct WaterContent {
  std::array<float, 3> center{};
  std::array<float, 3> size{};
};

// How the environment looks in the window; an absent colour keeps the default one.
struct EnvironmentLook {
  std::optional<std::uint32_t> sky, ground, water;  // 0xrrggbb
  bool snow = false;
};

struct EnvironmentDefinition {
  std::int32_t environment = 0;  // 1-based, in order
  std::string name;              // what the environment screen calls it; empty: "Environment N"
  float groundHeight = 0;
  std::array<float, 2> groundSize{3000, 3000};
  std::vector<WaterContent> water;
  EnvironmentLook look;
  FreeDriveContent freeDrive;
  std::vector<LevelDefinition> levels;  // level n is entry n - 1
};

}  // namespace vg
