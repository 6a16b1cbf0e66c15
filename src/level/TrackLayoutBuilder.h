// Lays an authored track out in the world (see TrackLayout for what it derives).
#pragma once

#include "content/TrackContent.h"
#include "level/TrackLayout.h"

namespace vg {

// The run-off after the finish and the start marker's place (kRunOffLength, kStartAlong,
// kStartHeight) are part of what a track means, so they live with it in TrackContent.h.
TrackLayout BuildTrackLayout(const TrackContent& track);

}  // namespace vg
