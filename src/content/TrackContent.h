// Authored tracks as plain values: for each environment its ground and water, its
// free-drive area and, per level of the grid, the level's mission fields and its track.
// A track is a start pose and a list of segments; the level builder derives everything
// else (surfaces, rails, checkpoints, start marker, cameras, waypoints, coins) from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vg {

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
};

// A stop the player must make before the finish (pickup levels).
struct PickupContent {
  float at = 0;    // metres along the centreline
  float side = 1;  // +1 right of the track, -1 left
};

struct LevelTrackContent {
  std::int32_t number = 0;  // 1-based, in order
  std::string MissionInfo = "Mission Statement";
  bool isSurvivalMission = false;
  std::int32_t goodType = 0;  // GOODS_TYPES value
  bool isPickUpLevel = false;
  std::optional<PickupContent> pickup;
  TrackContent track;
};

struct FreeDriveContent {
  std::optional<TrackPose> spawn;  // when absent: the track's start marker
  TrackContent track;
};

struct WaterContent {
  std::array<float, 3> center{};
  std::array<float, 3> size{};
};

struct EnvironmentTracksContent {
  std::int32_t environment = 0;  // 1-based, in order
  // The environment whose ground, free drive and levels this one uses (its own number
  // when it has its own).
  std::int32_t sameAs = 0;
  float groundHeight = 0;
  std::array<float, 2> groundSize{3000, 3000};
  std::vector<WaterContent> water;
  FreeDriveContent freeDrive;
  std::vector<LevelTrackContent> levels;  // level n is entry n - 1
};

struct TracksContent {
  std::vector<EnvironmentTracksContent> environments;  // environment n is entry n - 1

  // The entry that holds environment `number`'s data, following "sameAs"; null when absent.
  const EnvironmentTracksContent* Resolve(std::int32_t number) const {
    if (number < 1 || static_cast<std::size_t>(number) > environments.size()) return nullptr;
    const EnvironmentTracksContent* e = &environments[static_cast<std::size_t>(number) - 1];
    if (e->sameAs != e->environment) {
      if (e->sameAs < 1 || static_cast<std::size_t>(e->sameAs) > environments.size()) return nullptr;
      e = &environments[static_cast<std::size_t>(e->sameAs) - 1];
    }
    return e;
  }
};

}  // namespace vg
