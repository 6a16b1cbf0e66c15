// Lays an authored track out in the world (see TrackLayout for what it derives).
#pragma once

#include "content/TrackContent.h"
#include "level/TrackLayout.h"

namespace vg {

// Metres of deck after the finish, so a car still rolling when it is frozen is on a deck.
inline constexpr float kRunOffLength = 40.0f;
// The start marker stands this far into the first segment, this high above the deck.
inline constexpr float kStartAlong = 8.0f;
inline constexpr float kStartHeight = 0.6f;

TrackLayout BuildTrackLayout(const TrackContent& track);

}  // namespace vg
