// Checks of the tracks against the rest of the content: pickups before the finish, and jumps
// that the fastest car can clear at its top speed.
#pragma once

#include <vector>

#include "content/ContentNode.h"
#include "content/GameContent.h"

namespace vg {

// A lap race's first segment is a pad that holds the grid, the direction checker and the
// lap line across the racing lane, and the finish zone in a bay beside them.
inline constexpr float kRaceStartLength = 36.0f;
inline constexpr float kRaceStartWidth = 34.0f;

// Standard gravity, used by the jump estimate.
inline constexpr float kGravity = 9.81f;

// Take-off speed (m/s) a jump needs: a ballistic flight from a lip pitched `takeOffDeg`
// up, over `length` metres, landing `drop` metres lower. Infinite when no speed clears it.
float JumpTakeOffSpeed(float length, float drop, float takeOffDeg);

// `environments[i]` is the node that environment i + 1 was read from (its file's top, or
// its entry in game.json), so faults are named where they were written.
void ValidateTracks(const std::vector<ContentNode>& environments, const GameContent& content);

}  // namespace vg
