// Checks between the tracks and the rest of the content: one track entry per level of the
// grid, timed levels with a positive limit, survival levels that are timed, pickups before
// the finish, and jumps that the fastest car can clear at its top speed.
#pragma once

#include "content/ContentNode.h"
#include "content/GameContent.h"

namespace vg {

// Standard gravity, used by the jump estimate.
inline constexpr float kGravity = 9.81f;

// Take-off speed (m/s) a jump needs: a ballistic flight from a lip pitched `takeOffDeg`
// up, over `length` metres, landing `drop` metres lower. Infinite when no speed clears it.
float JumpTakeOffSpeed(float length, float drop, float takeOffDeg);

// The track's length along its centreline, in metres.
float TrackLength(const TrackContent& track);

void ValidateTracks(const ContentNode& root, const GameContent& content);

}  // namespace vg
