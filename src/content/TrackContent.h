// An authored track as plain values: a start pose and a list of segments; the level builder
// derives everything else (surfaces, rails, checkpoints, start marker, cameras, waypoints,
// coins) from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vg {

// Metres of deck after the finish, so a car still rolling when it is frozen is on a deck.
inline constexpr float kRunOffLength = 40.0f;
// The start marker stands this far into the first segment, this high above the deck.
inline constexpr float kStartAlong = 8.0f;
inline constexpr float kStartHeight = 0.6f;

// Bounds that keep a track cheap to build and run: coins are picked up 1.5 m around them,
// and every coin and hurdle is a body of its own.
inline constexpr float kMinCoinSpacing = 3.0f;
inline constexpr std::size_t kMaxCoinsPerTrack = 500;
inline constexpr std::size_t kMaxHurdlesPerTrack = 100;
// Metres from the start to the finish: the ground is a few kilometres across, and the layout
// and its checks grow with the length.
inline constexpr float kMaxTrackLength = 20000.0f;

enum class SegmentKind { Straight, Curve, Ramp, Gap, Pad };

// The checkpoint a segment puts at its end.
enum class SegmentCheckpoint { None, Ordinary, Pick, Start };

struct SegmentCoins {
  float every = 10;  // metres between coins along the centreline
  float lane = 0;    // metres right of the centre (negative: left)
};

struct SegmentHurdle {
  float at = 0;    // metres from the segment's start
  float lane = 0;  // metres right of the centre
};

struct TrackSegment {
  SegmentKind kind = SegmentKind::Straight;
  float length = 0;     // straight, ramp, gap, pad: metres along the heading
  float angle = 0;      // curve: degrees, positive turns right
  float radius = 0;     // curve: metres to the centreline
  float rise = 0;       // ramp: metres up (negative: down)
  float drop = 0;       // gap: metres the landing lies below the take-off
  float padWidth = 0;   // pad: metres across
  std::optional<float> width;  // overrides the track's width
  std::optional<float> rail;   // overrides the track's rail height (0: none)
  SegmentCheckpoint cp = SegmentCheckpoint::None;
  std::optional<float> brake;  // target speed in m/s over this segment
  std::optional<SegmentCoins> coins;
  std::vector<SegmentHurdle> hurdles;
  bool startHider = false;  // a start gate at the segment's end that vanishes once passed
};

struct TrackPose {
  float x = 0, y = 0, z = 0;
  float heading = 0;  // degrees about the vertical, 0 along +z, positive toward +x
};

struct TrackContent {
  TrackPose start;
  float width = 12;  // metres across the driving surface
  float rail = 1;    // side rail height in metres; 0 for none
  std::vector<TrackSegment> segments;
  // The end joins the start (lap races): no run-off, no walls, no finish checkpoint.
  bool loop = false;
};

}  // namespace vg
