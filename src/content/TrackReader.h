// Reads the authored tracks ("tracks"): every environment's ground, water, free-drive area
// and level tracks. Each fault is reported by its JSON path into the loader's error list,
// so one pass names them all; checks that need other sections live in TrackValidator.
#pragma once

#include "content/ContentNode.h"
#include "content/TrackContent.h"

namespace vg {

void ReadTracks(const ContentNode& node, TracksContent& out);

}  // namespace vg
