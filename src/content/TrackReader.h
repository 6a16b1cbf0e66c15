// Reads one authored track (a start pose and its segments) and the poses that content files
// write as [x, y, z, heading]. Each fault is reported by its JSON path into the loader's
// error list, so one pass names them all.
#pragma once

#include "content/ContentNode.h"
#include "content/TrackContent.h"

namespace vg {

// Metres from the world's centre that a pose or a water box may lie: the ground is 3000 m across.
inline constexpr float kMaxTrackCoord = 1500.0f;

TrackContent ReadTrack(const ContentNode& node);
TrackPose ReadPose(const ContentNode& node);

}  // namespace vg
