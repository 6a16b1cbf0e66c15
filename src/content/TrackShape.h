// Checks of a track's shape that its segments alone cannot show: a track must not run into
// itself, and a level's finish must not lie within reach of its start other than along the
// track (a loop that ends beside the start would be won in seconds).
#pragma once

#include "content/ContentNode.h"
#include "content/TrackContent.h"

namespace vg {

// Decks of two parts of a track closer than this, across, with less than the clearance
// between them, up, run into each other.
inline constexpr float kDeckMargin = 1.0f;
inline constexpr float kDeckClearance = 6.0f;
// A finish closer than this to the start marker in a straight line, and much closer than
// along the track, is within reach of the start.
inline constexpr float kFinishReach = 60.0f;

// `track` is the node the track was read from; `level`: it ends in a finish.
void CheckTrackShape(const ContentNode& track, const TrackContent& t, bool level);

}  // namespace vg
