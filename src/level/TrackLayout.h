// A track laid out in the world: the centreline with headings, the boxes of its decks,
// rails, hurdles and start gates, the checkpoint chain, the start marker with its four
// cameras, waypoints, brake zones and coin spots. Plain data, derived from the authored
// track by BuildTrackLayout; the level scene turns it into objects and colliders, and the
// autodrive steers along its centreline.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace vg {

struct TrackSample {
  Vector3 position;     // on the driving surface (over a gap: the straight line across it)
  float heading = 0;    // degrees about the vertical
  float pitch = 0;      // degrees, up positive
  float distance = 0;   // metres from the track's start along the centreline
  float width = 0;      // deck width here
  int segment = 0;      // authored segment index (the run-off after the end: segment count)
  bool overGap = false; // no deck under this sample
};

struct TrackBox {
  Vector3 center;
  Quaternion rotation;
  Vector3 size;  // full extents: across, up, along
  int segment = 0;
};

struct TrackPoseMarker {
  Vector3 position;
  Quaternion rotation;
};

struct TrackCheckpoint {
  TrackBox trigger;        // the volume the car drives through
  TrackPoseMarker target;  // on the surface, facing along the track: guide marker and respawn pose
  float distance = 0;
  bool isStartPoint = false;
  bool isFinishPoint = false;
  bool isPickPoint = false;
};

// Where the driver must slow down: from `start` to `end` (metres along the centreline) the
// speed should not exceed `speed` (m/s); a curve's zone covers the curve itself.
struct BrakeZone {
  float start = 0;
  float end = 0;
  float speed = 0;
};

// The lap line of a loop track and what stands around it, all on the first segment (a pad):
// the direction checker, then the lap line, across the racing lane; the finish zone in a
// bay beside them; the start grid behind.
struct RaceVolumes {
  TrackBox checker;
  TrackBox lapLine;
  TrackBox finishZone;
  // Where the opponents start: beside the player's start marker, then in rows behind it.
  std::vector<TrackPoseMarker> grid;
};

struct TrackLayout {
  std::vector<TrackSample> centreline;  // every 2 m at most, from the start to the run-off's end
  std::vector<TrackBox> decks;          // driving surfaces, top face on the centreline
  std::vector<TrackBox> rails;          // side rails and the walls at both ends
  std::vector<TrackBox> hurdles;
  std::vector<TrackBox> startHiders;    // gates across the deck that vanish once driven through
  std::vector<TrackCheckpoint> checkpoints;  // the chain: the start point first, the finish last
  TrackPoseMarker start;                     // the car's start pose (LastKnownPosition)
  std::array<TrackPoseMarker, 4> cameras{};  // behind and high, left, front, overhead
  std::vector<Vector3> waypoints;            // every 15 m on the deck
  std::vector<BrakeZone> brakeZones;
  std::vector<Vector3> coins;
  float length = 0;         // metres from the start to the finish
  float lowestSurface = 0;  // the lowest deck height: below it the car has fallen off
  bool loop = false;        // the end joins the start (a lap race's track)
  std::optional<RaceVolumes> race;  // loop tracks only

  // The sample nearest to `p` (horizontally), searching forward and back from `hint`, so a
  // driver that passes its last answer finds its place in constant time.
  std::size_t Nearest(Vector3 p, std::size_t hint) const;
  // The centreline point `distance` metres from the start (clamped to the centreline; on a
  // loop, taken round it).
  TrackSample At(float distance) const;
  // The highest speed (m/s) that still makes every brake zone ahead with `deceleration`
  // (m/s^2), capped at `cruise`.
  float TargetSpeed(float distance, float cruise, float deceleration) const;
};

}  // namespace vg
