// Track checks against the rest of the content, reported by JSON path like every other content fault.
#include "content/TrackValidator.h"

#include "content/TrackPath.h"
#include "content/TrackShape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace vg {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

std::string Fixed1(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// The elements of an array that the readers have already checked; silent otherwise, so a
// fault is reported once.
std::vector<ContentNode> Items(const ContentNode& n) {
  if (!n.exists() || !n.raw()->is_array()) return {};
  return n.Elements(0, n.raw()->size());
}

ContentNode Member(const ContentNode& n, std::string_view key) { return n.Find(key); }

// The pitch (degrees, up positive) at the end of a segment: where a following gap takes off.
float EndPitch(const TrackSegment& s) {
  if (s.kind != SegmentKind::Ramp) return 0;
  return std::atan2(s.rise, s.length) / kDegToRad;
}

void CheckJumps(const ContentNode& track, const TrackContent& t, float bestSpeed, const std::string& bestName) {
  for (std::size_t i = 1; i < t.segments.size(); ++i) {
    const TrackSegment& s = t.segments[i];
    if (s.kind != SegmentKind::Gap) continue;
    const float need = JumpTakeOffSpeed(s.length, s.drop, EndPitch(t.segments[i - 1]));
    if (!(need <= bestSpeed))
      Items(Member(track, "segments"))[i].Fail(
          "a jump of " + Fixed1(s.length) + " m dropping " + Fixed1(s.drop) + " m needs " +
          (std::isfinite(need) ? Fixed1(need) + " m/s" : std::string("more than any speed")) +
          " at take-off; the fastest car (" + bestName + ") reaches " + Fixed1(bestSpeed) + " m/s");
  }
}

const char* KindName(SegmentKind k) {
  switch (k) {
    case SegmentKind::Straight: return "a straight";
    case SegmentKind::Curve: return "a curve";
    case SegmentKind::Ramp: return "a ramp";
    case SegmentKind::Gap: return "a gap";
    case SegmentKind::Pad: return "a pad";
  }
  return "a segment";
}

// The car parks in the zone: it must lie whole on one flat piece of deck (a straight or a
// pad), clear of the start marker, and before the finish.
void CheckPickup(const ContentNode& at, const LevelDefinition& level) {
  const float length = TrackLength(level.track);
  const float a = level.pickup->at;
  if (a >= length) {
    at.Fail("expected the pickup before the finish at " + Fixed1(length) + " m, found " + Fixed1(a) + " m");
    return;
  }
  constexpr float kHalf = PickupZone::kLength / 2;
  if (a - kHalf < PickupZone::kClearOfStart) {
    at.Fail("expected the pickup at least " + Fixed1(PickupZone::kClearOfStart + kHalf) + " m from the start, found " +
            Fixed1(a) + " m");
    return;
  }
  float start = 0;
  for (const TrackSegment& s : level.track.segments) {
    const float end = start + SegmentLength(s);
    if (a < end) {
      const bool flat = s.kind == SegmentKind::Straight || s.kind == SegmentKind::Pad;
      if (!flat || a - kHalf < start || a + kHalf > end)
        at.Fail("expected the pickup's " + Fixed1(PickupZone::kLength) + " m zone on one straight or pad, found it " +
                (flat ? "across the end of " + std::string(KindName(s.kind)) : "on " + std::string(KindName(s.kind))));
      return;
    }
    start = end;
  }
}

// How far the end of a track lies from its start (metres), and the heading between them
// (degrees): a lap race's loop must close on both.
struct Closure {
  float gap = 0;
  float turn = 0;
};
Closure LoopClosure(const TrackContent& t) {
  float x = t.start.x, y = t.start.y, z = t.start.z, heading = t.start.heading;
  for (const TrackSegment& s : t.segments) {
    const float h = heading * kDegToRad;
    switch (s.kind) {
      case SegmentKind::Curve: {
        const float sign = s.angle > 0 ? 1.0f : -1.0f;
        const float cx = x + std::cos(h) * sign * s.radius, cz = z - std::sin(h) * sign * s.radius;
        heading += s.angle;
        const float e = heading * kDegToRad;
        x = cx - std::cos(e) * sign * s.radius;
        z = cz + std::sin(e) * sign * s.radius;
        break;
      }
      default:
        x += std::sin(h) * s.length;
        z += std::cos(h) * s.length;
        y += s.kind == SegmentKind::Ramp ? s.rise : s.kind == SegmentKind::Gap ? -s.drop : 0;
    }
  }
  const float turn = std::remainder(heading - t.start.heading, 360.0f);
  return {std::sqrt((x - t.start.x) * (x - t.start.x) + (y - t.start.y) * (y - t.start.y) +
                    (z - t.start.z) * (z - t.start.z)),
          std::abs(turn)};
}

void CheckRace(const ContentNode& node, const LevelDefinition& level, const GameContent& c) {
  const RaceContent& race = *level.race;
  const ContentNode raceNode = Member(node, "race");
  const Closure closure = LoopClosure(level.track);
  if (closure.gap > 0.5f || closure.turn > 0.5f)
    Member(node, "track").Fail("a lap race's track must end where it starts, facing the same way; it ends " +
                               Fixed1(closure.gap) + " m away, turned " + Fixed1(closure.turn) + " degrees");
  if (level.track.segments.empty()) return;  // reported by the track's reader
  const TrackSegment& first = level.track.segments.front();
  if (first.kind != SegmentKind::Pad || first.length < kRaceStartLength || first.padWidth < kRaceStartWidth)
    Items(Member(Member(node, "track"), "segments"))[0].Fail(
        "a lap race starts on a pad at least " + Fixed1(kRaceStartLength) + " m long and " + Fixed1(kRaceStartWidth) +
        " m wide (the grid, the checker, the lap line and the finish zone beside them stand on it)");
  // The AI cars count waypoints every 15 m; a lap needs a few to count at all.
  if (TrackLength(level.track) < 4 * 15.0f)
    Member(node, "track").Fail("a lap race needs a lap of at least 60 m for its waypoints");
  const std::vector<ContentNode> opponents = Items(Member(raceNode, "opponents"));
  for (std::size_t i = 0; i < race.opponents.size() && i < opponents.size(); ++i)
    if (race.opponents[i].car > static_cast<std::int32_t>(c.vehicles.size()))
      Member(opponents[i], "car").Fail("expected a car from 1 to " + std::to_string(c.vehicles.size()) + ", found " +
                                       std::to_string(race.opponents[i].car));
}

}  // namespace

float JumpTakeOffSpeed(float length, float drop, float takeOffDeg) {
  // Flight: x = v cos(t) s, y = v sin(t) s - g s^2 / 2; landing at x = L, y = -drop gives
  // v^2 = g L^2 / (2 cos^2(t) (L tan(t) + drop)).
  const float t = takeOffDeg * kDegToRad;
  const float c = std::cos(t);
  const float denominator = 2 * c * c * (length * std::tan(t) + drop);
  if (!(c > 0.05f) || !(denominator > 0)) return std::numeric_limits<float>::infinity();
  return std::sqrt(kGravity * length * length / denominator);
}

void ValidateTracks(const std::vector<ContentNode>& environments, const GameContent& c) {
  // The fastest car of the garage, at its authored top speed (km/h to m/s).
  float best = 0;
  std::string bestName = "none";
  for (const CarContent& car : c.profile.CarsList)
    if (car.Speed / 3.6f > best) {
      best = car.Speed / 3.6f;
      bestName = "car " + std::to_string(car.ID);
    }

  for (std::size_t e = 0; e < c.environments.size() && e < environments.size(); ++e) {
    const EnvironmentDefinition& env = c.environments[e];
    const ContentNode& envNode = environments[e];
    const ContentNode freeDrive = Member(Member(envNode, "freeDrive"), "track");
    CheckJumps(freeDrive, env.freeDrive.track, best, bestName);
    if (freeDrive.exists()) CheckTrackShape(freeDrive, env.freeDrive.track, false);
    const std::vector<ContentNode> levelNodes = Items(Member(envNode, "levels"));
    for (std::size_t l = 0; l < env.levels.size() && l < levelNodes.size(); ++l) {
      const LevelDefinition& level = env.levels[l];
      const ContentNode& node = levelNodes[l];
      CheckJumps(Member(node, "track"), level.track, best, bestName);
      if (Member(node, "track").exists()) CheckTrackShape(Member(node, "track"), level.track, true);
      if (level.pickup) CheckPickup(Member(Member(node, "pickup"), "at"), level);
      if (level.race) CheckRace(node, level, c);
    }
  }
}

}  // namespace vg
