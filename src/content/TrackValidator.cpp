// Cross-section track checks, reported by JSON path like every other content fault.
#include "content/TrackValidator.h"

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

float TrackLength(const TrackContent& track) {
  float sum = 0;
  for (const TrackSegment& s : track.segments)
    sum += s.kind == SegmentKind::Curve ? s.radius * std::abs(s.angle) * kDegToRad : s.length;
  return sum;
}

void ValidateTracks(const ContentNode& root, const GameContent& c) {
  const ContentNode tracks = root.Optional("tracks");
  if (!tracks.exists() || !tracks.raw()->is_object()) return;
  const ContentNode envs = Member(tracks, "environments");

  // The fastest car of the garage, at its authored top speed (km/h to m/s).
  float best = 0;
  std::string bestName = "none";
  for (const CarContent& car : c.profile.CarsList)
    if (car.Speed / 3.6f > best) {
      best = car.Speed / 3.6f;
      bestName = "car " + std::to_string(car.ID);
    }

  if (c.tracks.environments.size() != c.levels.size())
    envs.Fail("expected one entry per environment of levels (" + std::to_string(c.levels.size()) + "), found " +
              std::to_string(c.tracks.environments.size()));
  const std::vector<ContentNode> envNodes = Items(envs);
  for (std::size_t e = 0; e < c.tracks.environments.size() && e < envNodes.size(); ++e) {
    const EnvironmentTracksContent& env = c.tracks.environments[e];
    if (env.sameAs != env.environment) continue;
    const ContentNode envNode = envNodes[e];
    CheckJumps(Member(Member(envNode, "freeDrive"), "track"), env.freeDrive.track, best, bestName);
    const std::vector<ContentNode> levelNodes = Items(Member(envNode, "levels"));
    for (std::size_t l = 0; l < env.levels.size() && l < levelNodes.size(); ++l) {
      const LevelTrackContent& level = env.levels[l];
      const ContentNode node = levelNodes[l];
      CheckJumps(Member(node, "track"), level.track, best, bestName);
      if (level.pickup && level.pickup->at >= TrackLength(level.track))
        Member(Member(node, "pickup"), "at").Fail("expected the pickup before the finish at " + Fixed1(TrackLength(level.track)) +
                                  " m, found " + Fixed1(level.pickup->at) + " m");
    }
  }
  // Every environment that plays these tracks has one per level of its grid, and the grid's
  // mission flags fit the tracks' (time is divided by for the stars, so never 0).
  for (std::size_t e = 0; e < c.levels.size() && e < c.tracks.environments.size(); ++e) {
    const EnvironmentTracksContent* env = c.tracks.Resolve(static_cast<std::int32_t>(e) + 1);
    if (!env) continue;
    const EnvironmentLevelsContent& grid = c.levels[e];
    if (env->levels.size() != grid.levels.size())
      (e < envNodes.size() ? envNodes[e] : envs)
          .Fail("expected one track per level of levels[" + std::to_string(e) + "] (" +
                std::to_string(grid.levels.size()) + "), found " + std::to_string(env->levels.size()));
    const std::vector<ContentNode> grids = Items(Member(root, "levels"));
    if (e >= grids.size()) continue;
    const std::vector<ContentNode> gridNodes = Items(Member(grids[e], "levels"));
    for (std::size_t l = 0; l < grid.levels.size() && l < env->levels.size() && l < gridNodes.size(); ++l) {
      const LevelContent& g = grid.levels[l];
      if (!(g.time > 0)) Member(gridNodes[l], "time").Fail("expected a time limit above 0 (stars divide by it)");
      if (env->levels[l].isSurvivalMission && !g.isTimedMission)
        Member(gridNodes[l], "isTimedMission").Fail("expected true: a survival level ends when its time runs out");
    }
  }
}

}  // namespace vg
