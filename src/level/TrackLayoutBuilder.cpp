// Track layout: walks the segments with a running pose (position on the deck, heading),
// emitting deck boxes and centreline samples as it goes, then places everything that hangs
// off the centreline (checkpoints, start marker, cameras, coins, waypoints, brake zones).
#include "level/TrackLayoutBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/TrackValidator.h"

namespace vg {
namespace {

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;
constexpr float kDeckThickness = 1.0f;
constexpr float kRailThickness = 0.3f;
constexpr float kSampleStep = 2.0f;
constexpr float kCurvePiece = 7.5f;       // degrees of arc per deck box
constexpr float kTightRadius = 60.0f;     // curves tighter than this get a brake zone
constexpr float kCornerGrip = 0.6f;       // share of g a car holds through a bend
constexpr float kWaypointStep = 15.0f;

Vector3 Forward(float heading) { return {std::sin(heading * kDeg), 0, std::cos(heading * kDeg)}; }
Vector3 Right(float heading) { return {std::cos(heading * kDeg), 0, -std::sin(heading * kDeg)}; }
Quaternion Facing(float heading, float pitch = 0) { return Quaternion::Euler(-pitch, heading, 0); }

Quaternion LookAt(Vector3 from, Vector3 to) {
  const Vector3 d = to - from;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  return Facing(std::atan2(d.x, d.z) / kDeg, std::atan2(d.y, flat) / kDeg);
}

class Walker {
 public:
  Walker(const TrackContent& track, TrackLayout& out) : track_(track), out_(out) {
    pos_ = {track.start.x, track.start.y, track.start.z};
    heading_ = track.start.heading;
  }

  void Run() {
    Sample(0, false, track_.width);
    for (std::size_t i = 0; i < track_.segments.size(); ++i) {
      segment_ = static_cast<int>(i);
      const TrackSegment& s = track_.segments[i];
      segmentStart_.push_back(distance_);
      Segment(s, s.width.value_or(track_.width), s.rail.value_or(track_.rail));
      segmentEnd_.push_back(distance_);
      endPose_.push_back({pos_, Facing(heading_)});
    }
    out_.length = distance_;
    if (track_.loop) return;  // the end runs into the start
    // Run-off after the finish, closed by a wall; a wall behind the start as well.
    segment_ = static_cast<int>(track_.segments.size());
    const float endWidth = track_.segments.empty() ? track_.width : track_.segments.back().width.value_or(track_.width);
    const float endRail = track_.segments.empty() ? track_.rail : track_.segments.back().rail.value_or(track_.rail);
    TrackSegment runOff;
    runOff.length = kRunOffLength;
    Segment(runOff, endWidth, endRail);
    Wall(pos_, heading_, endWidth, +0.5f);
    const float startWidth = track_.segments.empty() ? track_.width : Width(0);
    Wall({track_.start.x, track_.start.y, track_.start.z}, track_.start.heading, startWidth, -0.5f);
  }

  float SegmentStart(std::size_t i) const { return segmentStart_[i]; }
  float SegmentEnd(std::size_t i) const { return segmentEnd_[i]; }
  const TrackPoseMarker& EndPose(std::size_t i) const { return endPose_[i]; }
  float Width(std::size_t i) const { return track_.segments[i].width.value_or(track_.width); }

 private:
  void Sample(float pitch, bool overGap, float width) {
    out_.centreline.push_back({pos_, heading_, pitch, distance_, width, segment_, overGap});
  }

  void Deck(Vector3 from, float heading, float pitch, float length, float width) {
    const Quaternion r = Facing(heading, pitch);
    out_.decks.push_back({from + r * Vector3{0, -kDeckThickness / 2, length / 2}, r, {width, kDeckThickness, length},
                          segment_});
  }

  void Rails(Vector3 from, float heading, float pitch, float length, float width, float rail) {
    if (rail <= 0) return;
    const Quaternion r = Facing(heading, pitch);
    for (float side : {-1.0f, 1.0f})
      out_.rails.push_back({from + r * Vector3{side * (width + kRailThickness) / 2, rail / 2, length / 2}, r,
                            {kRailThickness, rail, length}, segment_});
  }

  // A lap race's pad is wider than the deck before and after it: walls close the overhang
  // at both ends, so a car that runs wide out of the last bend cannot drive off a corner.
  void PadEnds(const TrackSegment& s, float width, float rail) {
    const float overhang = (s.padWidth - width) / 2;
    if (overhang <= 0 || rail <= 0) return;
    const Quaternion r = Facing(heading_);
    for (const float along : {0.0f, s.length})
      for (const float side : {-1.0f, 1.0f})
        out_.rails.push_back({pos_ + r * Vector3{side * (width + overhang) / 2, rail / 2, along}, r,
                              {overhang, rail, kRailThickness}, segment_});
  }

  void Wall(Vector3 at, float heading, float width, float along) {
    const Quaternion r = Facing(heading);
    out_.rails.push_back({at + r * Vector3{0, 1.0f, along}, r, {width + 2 * kRailThickness, 2.0f, 1.0f}, segment_});
  }

  void Segment(const TrackSegment& s, float width, float rail) {
    switch (s.kind) {
      case SegmentKind::Straight:
      case SegmentKind::Pad:
      case SegmentKind::Ramp: {
        const float w = s.kind == SegmentKind::Pad ? s.padWidth : width;
        const float rise = s.kind == SegmentKind::Ramp ? s.rise : 0;
        const float pitch = std::atan2(rise, s.length) / kDeg;
        const float slope = std::sqrt(s.length * s.length + rise * rise);
        Deck(pos_, heading_, pitch, slope, w);
        Rails(pos_, heading_, pitch, slope, w, rail);
        if (s.kind == SegmentKind::Pad && track_.loop) PadEnds(s, width, rail);
        Line(Forward(heading_) * s.length + Vector3{0, rise, 0}, s.length, pitch, false, w);
        break;
      }
      case SegmentKind::Gap:
        Line(Forward(heading_) * s.length + Vector3{0, -s.drop, 0}, s.length, 0, true, width);
        break;
      case SegmentKind::Curve: Curve(s, width, rail); break;
    }
  }

  // A straight run of `length` metres to pos + delta, sampled every 2 m at most.
  void Line(Vector3 delta, float length, float pitch, bool overGap, float width) {
    const Vector3 from = pos_;
    const float d0 = distance_;
    const int n = std::max(1, static_cast<int>(std::ceil(length / kSampleStep)));
    for (int j = 1; j <= n; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(n);
      pos_ = from + delta * t;
      distance_ = d0 + length * t;
      Sample(pitch, overGap && j < n, width);
    }
  }

  void Curve(const TrackSegment& s, float width, float rail) {
    const float sign = s.angle > 0 ? 1.0f : -1.0f;
    const float h0 = heading_;
    const Vector3 centre = pos_ + Right(h0) * (sign * s.radius);
    auto at = [&](float heading, float offset) { return centre - Right(heading) * (sign * s.radius - offset); };
    const int pieces = std::max(1, static_cast<int>(std::ceil(std::abs(s.angle) / kCurvePiece)));
    const float delta = s.angle / static_cast<float>(pieces);
    for (int k = 0; k < pieces; ++k) {
      const float ha = h0 + delta * static_cast<float>(k), hb = ha + delta, mid = ha + delta / 2;
      // Chord boxes lengthened so that their outer corners meet (no notch at the outer edge).
      const Vector3 a = at(ha, 0), b = at(hb, 0);
      const float chord = Vector3::Distance(a, b) + width * std::tan(std::abs(delta) / 2 * kDeg);
      const Quaternion r = Facing(mid);
      out_.decks.push_back({(a + b) / 2 + Vector3{0, -kDeckThickness / 2, 0}, r, {width, kDeckThickness, chord}, segment_});
      if (rail > 0)
        for (float side : {-1.0f, 1.0f}) {
          const float o = side * (width + kRailThickness) / 2;
          const Vector3 ra = at(ha, o), rb = at(hb, o);
          out_.rails.push_back({(ra + rb) / 2 + Vector3{0, rail / 2, 0}, r,
                                {kRailThickness, rail, Vector3::Distance(ra, rb) + kRailThickness}, segment_});
        }
    }
    const float arc = s.radius * std::abs(s.angle) * kDeg;
    const int n = std::max(1, static_cast<int>(std::ceil(arc / kSampleStep)));
    const float d0 = distance_;
    for (int j = 1; j <= n; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(n);
      heading_ = h0 + s.angle * t;
      pos_ = at(heading_, 0);
      distance_ = d0 + arc * t;
      Sample(0, false, width);
    }
  }

  const TrackContent& track_;
  TrackLayout& out_;
  Vector3 pos_;
  float heading_ = 0;
  float distance_ = 0;
  int segment_ = 0;
  std::vector<float> segmentStart_, segmentEnd_;
  std::vector<TrackPoseMarker> endPose_;
};

// Along the first segment (a pad) from its start: the grid, the checker, the lap line; the
// finish zone in the bay on the right, between checker and line, where only a car that
// leaves the racing lane goes.
constexpr float kCheckerAt = 16, kLapLineAt = 32, kZoneLane = 13, kZoneWidth = 8, kGridLane = 5, kGridRow = 7;
constexpr int kGridRows = 8;

RaceVolumes LayOutRace(const TrackLayout& out, const TrackContent& track) {
  RaceVolumes r;
  const float lane = track.width + 2;
  auto across = [&](float at, float offset, Vector3 size) {
    const TrackSample p = out.At(at);
    return TrackBox{p.position + Right(p.heading) * offset + Vector3{0, 3, 0}, Facing(p.heading), size, 0};
  };
  r.checker = across(kCheckerAt, 0, {lane, 6, 2});
  r.lapLine = across(kLapLineAt, 0, {lane, 6, 2});
  r.finishZone = across((kCheckerAt + kLapLineAt) / 2, kZoneLane, {kZoneWidth, 6, kLapLineAt - kCheckerAt - 4});
  // Three to a row, left and right before the middle, the player's place (the middle of the
  // first row) left out; rows behind the start wrap round to the end of the loop.
  for (int slot = 0; slot < 3 * kGridRows; ++slot) {
    if (slot == 2) continue;
    const float offset = slot % 3 == 2 ? 0 : slot % 3 == 0 ? -kGridLane : kGridLane;
    float at = kStartAlong - kGridRow * static_cast<float>(slot / 3);
    if (at < 0) at += out.length;
    const TrackSample p = out.At(at);
    r.grid.push_back({p.position + Right(p.heading) * offset + Vector3{0, kStartHeight, 0}, Facing(p.heading, p.pitch)});
  }
  return r;
}

}  // namespace

TrackLayout BuildTrackLayout(const TrackContent& track) {
  TrackLayout out;
  Walker walker(track, out);
  walker.Run();

  // Checkpoints at the end of every segment that asks for one, and the finish at the end.
  for (std::size_t i = 0; i < track.segments.size(); ++i) {
    const TrackSegment& s = track.segments[i];
    const bool finish = i + 1 == track.segments.size() && !track.loop;
    if (s.cp == SegmentCheckpoint::None && !finish) continue;
    const TrackPoseMarker& end = walker.EndPose(i);
    const float w = walker.Width(i);
    TrackCheckpoint c;
    c.trigger = {end.position + Vector3{0, 3, 0}, end.rotation, {w + 2, 6, 2}, static_cast<int>(i)};
    c.target = end;
    c.distance = walker.SegmentEnd(i);
    c.isFinishPoint = finish;
    c.isPickPoint = !finish && s.cp == SegmentCheckpoint::Pick;
    out.checkpoints.push_back(c);
  }
  if (!out.checkpoints.empty()) out.checkpoints.front().isStartPoint = true;

  // Start marker, and the start sequence's cameras around it, each looking at the car.
  const TrackSample start = out.At(kStartAlong);
  const Quaternion facing = Facing(start.heading, start.pitch);
  out.start = {start.position + Vector3{0, kStartHeight, 0}, facing};
  const Vector3 car = out.start.position;
  const Vector3 fwd = Forward(start.heading), right = Right(start.heading);
  const Vector3 spots[3] = {car - fwd * 10 + Vector3{0, 5, 0}, car - right * 8 + Vector3{0, 2, 0},
                            car + fwd * 12 + Vector3{0, 2, 0}};
  for (int k = 0; k < 3; ++k) out.cameras[static_cast<std::size_t>(k)] = {spots[k], LookAt(spots[k], car)};
  out.cameras[3] = {car + Vector3{0, 20, 0}, Quaternion::Euler(90, start.heading, 0)};

  for (std::size_t i = 0; i < track.segments.size(); ++i) {
    const TrackSegment& s = track.segments[i];
    const float a = walker.SegmentStart(i), b = walker.SegmentEnd(i), w = walker.Width(i);
    if (s.coins) {
      // Bounded by a count: stepping a float by a spacing small against it stops moving.
      const float every = s.coins->every;
      const auto count = std::min(static_cast<std::size_t>(std::max(0.0f, std::ceil((b - a - every / 2) / every))),
                                  kMaxCoinsPerTrack);
      float d = a + every / 2;
      for (std::size_t k = 0; k <= count && d < b; ++k, d += every) {
        const TrackSample p = out.At(d);
        out.coins.push_back(p.position + Right(p.heading) * s.coins->lane + Vector3{0, 1, 0});
      }
    }
    for (const SegmentHurdle& h : s.hurdles) {
      const TrackSample p = out.At(std::min(a + h.at, b));
      out.hurdles.push_back({p.position + Right(p.heading) * h.lane + Vector3{0, 0.4f, 0}, Facing(p.heading, p.pitch),
                             {2.0f, 0.8f, 0.8f}, static_cast<int>(i)});
    }
    if (s.startHider) {
      const TrackPoseMarker& end = walker.EndPose(i);
      out.startHiders.push_back({end.position + Vector3{0, 3, -0}, end.rotation, {w, 6, 1}, static_cast<int>(i)});
    }
    const bool tight = s.kind == SegmentKind::Curve && s.radius < kTightRadius;
    if (s.brake || tight)
      out.brakeZones.push_back({a, b, s.brake ? *s.brake : std::sqrt(kCornerGrip * kGravity * s.radius)});
  }

  out.loop = track.loop;
  if (track.loop) out.race = LayOutRace(out, track);

  for (float d = 0; d <= out.length; d += kWaypointStep)
    if (const TrackSample p = out.At(d); !p.overGap) out.waypoints.push_back(p.position);
  out.lowestSurface = out.centreline.front().position.y;
  for (const TrackSample& s : out.centreline)
    if (!s.overGap) out.lowestSurface = std::min(out.lowestSurface, s.position.y);
  return out;
}

}  // namespace vg
