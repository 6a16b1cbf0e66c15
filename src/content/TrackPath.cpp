// Centreline tracing: a running pose walked along each segment, as the layout builder walks it
// (heading 0 along +z, positive turning right; a curve turns about a centre `radius` to its side).
#include "content/TrackPath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vg {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

// Holds the running pose and distance; each call to Segment starts where the last one ended, so
// segments must be walked in track order.
class Tracer {
 public:
  Tracer(const TrackContent& track, float step, std::vector<TrackPathPoint>& out)
      : track_(track), step_(step), out_(out), x_(track.start.x), y_(track.start.y), z_(track.start.z),
        heading_(track.start.heading) {}

  void Run() {
    // The point at distance 0. Segments emit only the points after their start, so a joint appears
    // once, with the width and index of the segment that ends there.
    Point(track_.segments.empty() ? track_.width : Width(track_.segments.front()), false);
    for (std::size_t i = 0; i < track_.segments.size(); ++i) {
      segment_ = static_cast<int>(i);
      Segment(track_.segments[i]);
    }
    // One past the last index marks the run-off, a default straight as wide as the last segment.
    segment_ = static_cast<int>(track_.segments.size());
    TrackSegment runOff;
    runOff.length = kRunOffLength;
    if (!track_.segments.empty()) runOff.width = Width(track_.segments.back());
    Segment(runOff);
  }

 private:
  float Width(const TrackSegment& s) const {
    return s.kind == SegmentKind::Pad ? s.padWidth : s.width.value_or(track_.width);
  }

  void Point(float width, bool overGap) { out_.push_back({x_, y_, z_, distance_, width, segment_, overGap}); }

  void Segment(const TrackSegment& s) {
    const float width = Width(s);
    if (s.kind != SegmentKind::Curve) {
      const float rise = s.kind == SegmentKind::Ramp ? s.rise : s.kind == SegmentKind::Gap ? -s.drop : 0;
      // Each point is worked out from the segment's start rather than from the point before, so
      // rounding does not build up along it.
      const float x0 = x_, y0 = y_, z0 = z_, d0 = distance_;
      const float fx = std::sin(heading_ * kDeg), fz = std::cos(heading_ * kDeg);
      const int n = Steps(s.length);
      for (int j = 1; j <= n; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(n);
        x_ = x0 + fx * s.length * t;
        y_ = y0 + rise * t;
        z_ = z0 + fz * s.length * t;
        distance_ = d0 + s.length * t;
        // The last point of a gap is the landing, which has deck again.
        Point(width, s.kind == SegmentKind::Gap && j < n);
      }
      return;
    }
    const float sign = s.angle > 0 ? 1.0f : -1.0f;
    // Heading 0 at the origin, 90 degrees right at radius 50: the centre is (50, 0) and the curve
    // ends at x 50, z 50. Height does not change.
    const float h0 = heading_, d0 = distance_;
    // The centre lies `radius` to the right (left for a left turn) of the start.
    const float cx = x_ + std::cos(h0 * kDeg) * sign * s.radius, cz = z_ - std::sin(h0 * kDeg) * sign * s.radius;
    const float arc = s.radius * std::abs(s.angle) * kDeg;
    const int n = Steps(arc);
    for (int j = 1; j <= n; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(n);
      heading_ = h0 + s.angle * t;
      x_ = cx - std::cos(heading_ * kDeg) * sign * s.radius;
      z_ = cz + std::sin(heading_ * kDeg) * sign * s.radius;
      distance_ = d0 + arc * t;
      Point(width, false);
    }
  }

  // Rounds up so points stay within the step: a 78.5 m arc at 3 m takes 27. At least one step
  // keeps a zero length from dividing by zero.
  int Steps(float length) const { return std::max(1, static_cast<int>(std::ceil(length / step_))); }

  const TrackContent& track_;
  float step_;
  std::vector<TrackPathPoint>& out_;
  float x_, y_, z_;
  float heading_;
  float distance_ = 0;
  int segment_ = 0;
};

}  // namespace

float SegmentLength(const TrackSegment& s) {
  // A curve is authored by angle and radius, so its length field is not used.
  return s.kind == SegmentKind::Curve ? s.radius * std::abs(s.angle) * kDeg : s.length;
}

float TrackLength(const TrackContent& track) {
  float sum = 0;
  for (const TrackSegment& s : track.segments) sum += SegmentLength(s);
  return sum;
}

std::vector<TrackPathPoint> TraceTrack(const TrackContent& track, float step) {
  std::vector<TrackPathPoint> out;
  // The floor of 0.5 m keeps a zero or negative step out of the division in Steps.
  Tracer(track, std::max(step, 0.5f), out).Run();
  return out;
}

}  // namespace vg
