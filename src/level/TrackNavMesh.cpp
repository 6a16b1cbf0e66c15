// Decks to triangles; gaps to links whose ends stand far enough inside the decks that the
// mesh's eroded edges still reach them.
#include "level/TrackNavMesh.h"

#include <cstddef>

namespace vg {
namespace {
// The mesh keeps the agent radius plus a cell or two from every deck edge.
constexpr float kLinkInset = 3.0f;
constexpr float kLinkRadius = 2.0f;
}  // namespace

NavMeshGeometry TrackNavGeometry(const TrackLayout& track) {
  NavMeshGeometry g;
  for (const TrackBox& deck : track.decks) g.AddBox(deck.center, deck.rotation, deck.size);
  const auto& line = track.centreline;
  for (std::size_t i = 1; i < line.size(); ++i) {
    if (!line[i].overGap || line[i - 1].overGap) continue;
    std::size_t end = i;
    while (end < line.size() && line[end].overGap) ++end;
    if (end == line.size()) break;
    const float takeOff = line[i - 1].distance, landing = line[end].distance;
    g.AddLink({track.At(takeOff - kLinkInset).position, track.At(landing + kLinkInset).position, kLinkRadius});
    i = end;
  }
  return g;
}

NavMeshBuild BuildTrackNavMesh(const TrackLayout& track, const NavMeshSettings& settings) {
  return NavMesh::Build(TrackNavGeometry(track), settings);
}

}  // namespace vg
