// A track's centreline traced from its segments, for the checks that need its shape (the
// distance from the start to the finish, a track crossing itself): positions every few
// metres, with the heading and deck width there. The level's layout builder derives the
// same line with everything that hangs off it.
#pragma once

#include <vector>

#include "content/TrackContent.h"

namespace vg {

struct TrackPathPoint {
  float x = 0, y = 0, z = 0;  // on the driving surface
  float distance = 0;         // metres from the start along the centreline
  float width = 0;            // deck width here
  int segment = 0;            // authored segment index (the run-off after the end: segment count)
  bool overGap = false;       // no deck under this point
};

// Metres along the centreline of one segment, of the whole track (start to finish).
float SegmentLength(const TrackSegment& segment);
float TrackLength(const TrackContent& track);

// Points at most `step` metres apart from the start to the end of the run-off after the finish.
std::vector<TrackPathPoint> TraceTrack(const TrackContent& track, float step);

}  // namespace vg
