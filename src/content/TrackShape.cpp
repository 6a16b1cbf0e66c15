// Track shape checks on the traced centreline. Overlap is found through a grid of cells as
// wide as the widest deck, so each point meets only its neighbours: linear in the length.
#include "content/TrackShape.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/TrackPath.h"

namespace vg {
namespace {

constexpr float kStep = 3.0f;

std::string Fixed1(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string SegmentName(int segment, std::size_t count) {
  return static_cast<std::size_t>(segment) >= count ? "the run-off after the finish"
                                                    : "segments[" + std::to_string(segment) + "]";
}

float Flat(const TrackPathPoint& a, const TrackPathPoint& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void CheckOverlap(const ContentNode& track, const TrackContent& t, const std::vector<TrackPathPoint>& path) {
  float widest = 0;
  for (const TrackPathPoint& p : path) widest = std::max(widest, p.width);
  const float cell = widest + kDeckMargin;
  const auto key = [cell](float x, float z, int dx, int dz) {
    const auto cx = static_cast<std::int64_t>(std::floor(x / cell)) + dx;
    const auto cz = static_cast<std::int64_t>(std::floor(z / cell)) + dz;
    return (cx << 32) ^ (cz & 0xffffffff);
  };
  const float length = TrackLength(t);
  std::unordered_map<std::int64_t, std::vector<std::size_t>> grid;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const TrackPathPoint& p = path[i];
    if (p.overGap) continue;
    for (int dx = -1; dx <= 1; ++dx)
      for (int dz = -1; dz <= 1; ++dz) {
        const auto found = grid.find(key(p.x, p.z, dx, dz));
        if (found == grid.end()) continue;
        for (const std::size_t j : found->second) {
          const TrackPathPoint& q = path[j];
          const float across = (p.width + q.width) / 2 + kDeckMargin;
          // Points closer than twice that along the track are the same stretch of deck
          // (a curve is at least as wide in radius as its deck).
          if (p.distance - q.distance < 2 * across || Flat(p, q) >= across || std::abs(p.y - q.y) >= kDeckClearance)
            continue;
          if (t.loop && length - (p.distance - q.distance) < 2 * across) continue;  // where a loop closes
          track["segments"].Fail(SegmentName(p.segment, t.segments.size()) + " runs into " +
                                 SegmentName(q.segment, t.segments.size()) + ": their decks meet " +
                                 Fixed1(p.distance) + " m and " + Fixed1(q.distance) +
                                 " m along the track (a track must not cross or touch itself)");
          return;
        }
      }
    grid[key(p.x, p.z, 0, 0)].push_back(i);
  }
}

void CheckFinish(const ContentNode& track, const TrackContent& t, const std::vector<TrackPathPoint>& path) {
  const float length = TrackLength(t);
  const auto at = [&path](float distance) {
    return *std::min_element(path.begin(), path.end(), [distance](const TrackPathPoint& a, const TrackPathPoint& b) {
      return std::abs(a.distance - distance) < std::abs(b.distance - distance);
    });
  };
  const TrackPathPoint start = at(kStartAlong), finish = at(length);
  const float straight = std::hypot(Flat(start, finish), start.y - finish.y);
  const float along = length - kStartAlong;
  if (straight < kFinishReach && straight < along / 2)
    track["segments"].Fail("the finish lies " + Fixed1(straight) + " m from the start marker in a straight line but " +
                           Fixed1(along) + " m along the track: expected it at least " + Fixed1(kFinishReach) +
                           " m away, out of reach but along the track");
}

}  // namespace

void CheckTrackShape(const ContentNode& track, const TrackContent& t, bool level) {
  // A track too long is refused as such; tracing it would only cost time.
  if (t.segments.empty() || TrackLength(t) > kMaxTrackLength) return;
  const std::vector<TrackPathPoint> path = TraceTrack(t, kStep);
  if (level && !t.loop) CheckFinish(track, t, path);  // a loop's finish is its start
  CheckOverlap(track, t, path);
}

}  // namespace vg
