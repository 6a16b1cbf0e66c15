// Centreline queries of a laid-out track.
#include "level/TrackLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vg {
namespace {

float Ahead(const std::vector<BrakeZone>& brakeZones, float distance, float cruise, float deceleration) {
  float v = cruise;
  for (const BrakeZone& z : brakeZones) {
    if (distance > z.end) continue;
    const float ahead = std::max(0.0f, z.start - distance);
    v = std::min(v, std::sqrt(z.speed * z.speed + 2 * deceleration * ahead));
  }
  return v;
}

}  // namespace

std::size_t TrackLayout::Nearest(Vector3 p, std::size_t hint) const {
  if (centreline.empty()) return 0;
  hint = std::min(hint, centreline.size() - 1);
  auto d2 = [&](std::size_t i) {
    const Vector3 d = centreline[i].position - p;
    return d.x * d.x + d.z * d.z + 0.25f * d.y * d.y;  // height counts less: decks stack over each other
  };
  // Walk downhill from the hint in both directions; the centreline never doubles back within
  // a few samples, so a local minimum near the hint is the place on the track.
  std::size_t best = hint;
  float bestD = d2(hint);
  if (loop) {  // the search runs on over the join
    const std::size_t n = centreline.size();
    // Ahead and behind by k in turn, wrapped without a division (hint and k are below n).
    for (std::size_t k = 1; k <= 40 && k < n; ++k) {
      const std::size_t ahead = hint + k >= n ? hint + k - n : hint + k;
      const std::size_t behind = hint >= k ? hint - k : hint + n - k;
      if (const float d = d2(ahead); d < bestD) bestD = d, best = ahead;
      if (const float d = d2(behind); d < bestD) bestD = d, best = behind;
    }
    return best;
  }
  for (std::size_t i = hint + 1; i < centreline.size() && i <= hint + 40; ++i)
    if (const float d = d2(i); d < bestD) bestD = d, best = i;
  for (std::size_t i = hint; i-- > 0 && i + 40 >= hint;)
    if (const float d = d2(i); d < bestD) bestD = d, best = i;
  return best;
}

TrackSample TrackLayout::At(float distance) const {
  if (centreline.empty()) return {};
  if (loop && length > 0) distance -= length * std::floor(distance / length);
  if (distance <= centreline.front().distance) return centreline.front();
  if (distance >= centreline.back().distance) return centreline.back();
  const auto it = std::lower_bound(centreline.begin(), centreline.end(), distance,
                                   [](const TrackSample& s, float d) { return s.distance < d; });
  const TrackSample& b = *it;
  const TrackSample& a = *(it - 1);
  const float span = b.distance - a.distance;
  const float t = span > 0 ? (distance - a.distance) / span : 0;
  TrackSample s = a;
  s.position = a.position + (b.position - a.position) * t;
  float dh = b.heading - a.heading;
  dh -= 360.0f * std::round(dh / 360.0f);
  s.heading = a.heading + dh * t;
  s.pitch = a.pitch + (b.pitch - a.pitch) * t;
  s.distance = distance;
  return s;
}

float TrackLayout::TargetSpeed(float distance, float cruise, float deceleration) const {
  if (loop && length > 0) {  // the zones of the next lap lie ahead too
    distance -= length * std::floor(distance / length);
    return std::min(Ahead(brakeZones, distance, cruise, deceleration),
                    Ahead(brakeZones, distance - length, cruise, deceleration));
  }
  return Ahead(brakeZones, distance, cruise, deceleration);
}

}  // namespace vg
