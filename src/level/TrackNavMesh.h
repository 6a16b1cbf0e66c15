// The navigation surfaces of a laid-out track: its decks as triangles and, over each gap,
// a one-way link from the take-off to the landing, so a path runs the whole track.
#pragma once

#include "level/TrackLayout.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace vg {

NavMeshGeometry TrackNavGeometry(const TrackLayout& track);
NavMeshBuild BuildTrackNavMesh(const TrackLayout& track, const NavMeshSettings& settings = {});

}  // namespace vg
