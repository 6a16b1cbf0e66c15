// Navigation on the longest authored track: building its mesh (decks to tiles), against
// laying the track out (the baseline: work the level scene already does for it), and one
// path query from the start marker to the finish, against finding the start on the mesh.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"
#include "level/TrackLayoutBuilder.h"
#include "level/TrackNavMesh.h"
#include "support/AuthoredContent.h"

namespace vg {
namespace {

// The search lays out every level's track, so its result is kept in a static and later calls only
// return the pointer. The comparison is strict: of two equally long tracks the first one found
// wins.
const TrackContent& LongestTrack() {
  static const TrackContent* longest = [] {
    const TrackContent* best = nullptr;
    // Starts below zero so that even a track of length 0 is taken; the pointer stays null only if
    // there are no levels at all.
    float length = -1;
    for (const EnvironmentDefinition& env : test::AuthoredContent().environments)
      for (const LevelDefinition& level : env.levels)
        if (const float l = BuildTrackLayout(level.track).length; l > length) length = l, best = &level.track;
    return best;
  }();
  return *longest;
}

void BM_TrackLayoutBaseline(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(BuildTrackLayout(LongestTrack()));
}
BENCHMARK(BM_TrackLayoutBaseline)->Unit(benchmark::kMillisecond);

void BM_TrackNavMeshBuild(benchmark::State& state) {
  // Laid out before the loop, so the timed part is the mesh build alone.
  const TrackLayout layout = BuildTrackLayout(LongestTrack());
  int polygons = 0, tiles = 0;
  for (auto _ : state) {
    NavMeshBuild built = BuildTrackNavMesh(layout);
    // The counts are copied out because the build result dies with each iteration; its destruction
    // is therefore timed too. Without a mesh both counters read 0.
    polygons = built.mesh ? built.mesh->polygonCount() : 0;
    tiles = built.mesh ? built.mesh->tileCount() : 0;
  }
  state.counters["track_m"] = layout.length;
  state.counters["decks"] = static_cast<double>(layout.decks.size());
  state.counters["polygons"] = polygons;
  state.counters["tiles"] = tiles;
}
BENCHMARK(BM_TrackNavMeshBuild)->Unit(benchmark::kMillisecond);

struct TrackMesh {
  // Must stay declared above the mesh, whose initializer reads it: members are initialized in
  // declaration order.
  TrackLayout layout = BuildTrackLayout(LongestTrack());
  std::shared_ptr<const NavMesh> mesh = BuildTrackNavMesh(layout).mesh;
};

void BM_SamplePositionBaseline(benchmark::State& state) {
  // Static because the library may call this function several times while it settles on an
  // iteration count; the mesh is built once.
  static const TrackMesh t;
  Vector3 p;
  for (auto _ : state) benchmark::DoNotOptimize(t.mesh->SamplePosition(t.layout.start.position, p));
}
BENCHMARK(BM_SamplePositionBaseline)->Unit(benchmark::kMicrosecond);

void BM_PathStartToFinish(benchmark::State& state) {
  static const TrackMesh t;
  std::vector<Vector3> corners;
  // Reserved before counting starts, so growing this buffer up to that many corners does not show
  // up as allocations of a query.
  corners.reserve(NavMesh::kMaxCorners);
  const Vector3 finish = t.layout.checkpoints.back().target.position;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    const std::uint64_t before = bench::AllocationCount();
    benchmark::DoNotOptimize(t.mesh->FindPath(t.layout.start.position, finish, corners));
    allocations += bench::AllocationCount() - before;
  }
  state.counters["corners"] = static_cast<double>(corners.size());
  state.counters["allocs_per_query"] =
      static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}
BENCHMARK(BM_PathStartToFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vg
