// Laying out tracks: poses after straights, curves, ramps and gaps; decks under every part
// of the drivable surface (edges of curves included) for every authored track; the
// checkpoint chain, the start marker and its cameras, coins and brake zones.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/ContentLoader.h"
#include "content/TrackPath.h"
#include "level/TrackLayoutBuilder.h"
#include "support/AuthoredContent.h"

namespace vg::test {
namespace {

TrackSegment Straight(float l) {
  TrackSegment s;
  s.length = l;
  return s;
}
TrackSegment Curve(float angle, float radius) {
  TrackSegment s;
  s.kind = SegmentKind::Curve;
  s.angle = angle;
  s.radius = radius;
  return s;
}
TrackSegment Ramp(float l, float rise) {
  TrackSegment s;
  s.kind = SegmentKind::Ramp;
  s.length = l;
  s.rise = rise;
  return s;
}
TrackSegment Gap(float l, float drop) {
  TrackSegment s;
  s.kind = SegmentKind::Gap;
  s.length = l;
  s.drop = drop;
  return s;
}

// True when `p` lies on the top face of some deck (within `tolerance` metres).
bool OnADeck(const TrackLayout& t, Vector3 p, float tolerance = 0.05f) {
  for (const TrackBox& b : t.decks) {
    const Vector3 l = b.rotation.inverse() * (p - b.center);
    if (std::abs(l.x) <= b.size.x / 2 + tolerance && std::abs(l.z) <= b.size.z / 2 + tolerance &&
        std::abs(l.y - b.size.y / 2) <= tolerance)
      return true;
  }
  return false;
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 0.01f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(TrackLayoutTest, SegmentsMoveThePoseAsAuthored) {
  struct Case {
    const char* name;
    TrackSegment second;
    Vector3 end;
    float heading;
  };
  const Case cases[] = {
      {"straight", Straight(30), {0, 30, 50}, 0},
      {"right curve", Curve(90, 50), {50, 30, 70}, 90},
      {"left curve", Curve(-90, 50), {-50, 30, 70}, -90},
      {"ramp up", Ramp(30, 4), {0, 34, 50}, 0},
      {"ramp down", Ramp(30, -4), {0, 26, 50}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackContent track;
    track.start = {0, 30, 0, 0};
    track.segments = {Straight(20), c.second};
    const TrackLayout t = BuildTrackLayout(track);
    const TrackSample end = t.At(t.length);
    ExpectNear(end.position, c.end);
    EXPECT_NEAR(end.heading, c.heading, 1e-3);
    EXPECT_NEAR(t.checkpoints.back().target.position.z, c.end.z, 0.01);
    for (const TrackSample& s : t.centreline) EXPECT_TRUE(OnADeck(t, s.position)) << s.distance;
  }
}

TEST(TrackLayoutTest, AGapHasNoDeckAndLandsLower) {
  TrackContent track;
  track.start = {0, 30, 0, 0};
  track.segments = {Straight(30), Ramp(20, 2), Gap(12, 1), Straight(30)};
  const TrackLayout t = BuildTrackLayout(track);
  int over = 0;
  for (const TrackSample& s : t.centreline) {
    if (s.overGap) {
      ++over;
      EXPECT_FALSE(OnADeck(t, s.position, 0.2f)) << s.distance;
    } else {
      EXPECT_TRUE(OnADeck(t, s.position)) << s.distance;
    }
  }
  EXPECT_EQ(over, 5);  // 12 m in 2 m steps, the landing point excluded
  EXPECT_NEAR(t.At(62).position.y, 31, 1e-3);
  EXPECT_FLOAT_EQ(t.lowestSurface, 30);
}

TEST(TrackLayoutTest, EveryAuthoredTrackHasADeckUnderItsWholeWidth) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content);
  const EnvironmentDefinition& env = r.content->environments[0];
  std::vector<std::pair<std::string, const TrackContent*>> tracks = {{"free drive", &env.freeDrive.track}};
  for (const LevelDefinition& l : env.levels) tracks.emplace_back("level " + std::to_string(l.number), &l.track);
  for (const auto& [name, track] : tracks) {
    SCOPED_TRACE(name);
    const TrackLayout t = BuildTrackLayout(*track);
    for (const TrackSample& s : t.centreline) {
      if (s.overGap) continue;
      const Vector3 right{std::cos(s.heading * 3.14159265f / 180), 0, -std::sin(s.heading * 3.14159265f / 180)};
      const float half = s.width / 2 - 0.2f;
      ASSERT_TRUE(OnADeck(t, s.position, 0.06f)) << s.distance;
      // Level decks only: ramp edges are pitched, and a pad is wider than the track.
      if (std::abs(s.pitch) < 1e-3f) {
        EXPECT_TRUE(OnADeck(t, s.position + right * half, 0.06f)) << "right edge at " << s.distance;
        EXPECT_TRUE(OnADeck(t, s.position - right * half, 0.06f)) << "left edge at " << s.distance;
      }
    }
    // The track never runs into itself: parts far apart along it are apart in space (or one
    // passes well above the other), so no rail or deck of one stands on another.
    for (std::size_t i = 0; i < t.centreline.size(); i += 2)
      for (std::size_t j = i; j < t.centreline.size(); j += 2) {
        const TrackSample& a = t.centreline[i];
        const TrackSample& b = t.centreline[j];
        if (b.distance - a.distance < 60 || b.segment - a.segment <= 1) continue;
        if (t.loop && t.length - (b.distance - a.distance) < 60) continue;  // a loop's end meets its start
        const float flat = std::hypot(a.position.x - b.position.x, a.position.z - b.position.z);
        ASSERT_TRUE(flat >= (a.width + b.width) / 2 + 4 || std::abs(a.position.y - b.position.y) >= 6)
            << "at " << a.distance << " m and " << b.distance << " m";
      }
    // The car starts on the deck, 0.6 m above it, and the chain starts and ends as it should.
    EXPECT_TRUE(OnADeck(t, t.start.position - Vector3{0, kStartHeight, 0}));
    if (track == &env.freeDrive.track) continue;  // free drive has no checkpoint chain
    if (t.loop) {  // a lap race: no finish checkpoint; its volumes and grid stand on the pad
      ASSERT_TRUE(t.race);
      EXPECT_FALSE(t.checkpoints.back().isFinishPoint);
      for (const TrackBox* b : {&t.race->checker, &t.race->lapLine, &t.race->finishZone})
        EXPECT_TRUE(OnADeck(t, b->center - Vector3{0, 3, 0}, 0.06f));
      for (const TrackPoseMarker& slot : t.race->grid)
        EXPECT_TRUE(OnADeck(t, slot.position - Vector3{0, kStartHeight, 0}, 0.06f));
      continue;
    }
    ASSERT_GE(t.checkpoints.size(), 2u);
    EXPECT_TRUE(t.checkpoints.front().isStartPoint);
    EXPECT_TRUE(t.checkpoints.back().isFinishPoint);
    EXPECT_GT(t.checkpoints.front().distance, kStartAlong + 5);
  }
}

TEST(TrackLayoutTest, TheValidatorsTraceRunsAlongTheLaidOutCentreline) {
  // The content's shape checks trace the track themselves; they must see the track the car drives.
  for (const EnvironmentDefinition& env : AuthoredContent().environments) {
    std::vector<const TrackContent*> tracks = {&env.freeDrive.track};
    for (const LevelDefinition& l : env.levels) tracks.push_back(&l.track);
    for (const TrackContent* track : tracks) {
      const TrackLayout t = BuildTrackLayout(*track);
      for (const TrackPathPoint& p : TraceTrack(*track, 3)) {
        const TrackSample s = t.At(p.distance);
        ASSERT_NEAR(Vector3::Distance(s.position, {p.x, p.y, p.z}), 0, 0.05f) << env.environment << " " << p.distance;
      }
    }
  }
}

TEST(TrackLayoutTest, ChainStartMarkerCamerasCoinsAndBrakeZones) {
  TrackContent track;
  track.start = {10, 30, 20, 90};  // heading along +x
  TrackSegment first = Straight(40);
  first.cp = SegmentCheckpoint::Start;
  first.coins = SegmentCoins{10, 2};
  TrackSegment bend = Curve(90, 30);
  TrackSegment pick = Straight(30);
  pick.cp = SegmentCheckpoint::Pick;
  pick.brake = 9;
  track.segments = {first, bend, pick, Straight(20)};
  const TrackLayout t = BuildTrackLayout(track);

  ASSERT_EQ(t.checkpoints.size(), 3u);
  EXPECT_TRUE(t.checkpoints[0].isStartPoint);
  EXPECT_FALSE(t.checkpoints[0].isFinishPoint);
  EXPECT_TRUE(t.checkpoints[1].isPickPoint);
  EXPECT_TRUE(t.checkpoints[2].isFinishPoint);
  EXPECT_FALSE(t.checkpoints[2].isPickPoint);
  ExpectNear(t.checkpoints[0].target.position, {50, 30, 20});
  ExpectNear(t.checkpoints[0].trigger.center, {50, 33, 20});
  ExpectNear(t.checkpoints[0].trigger.size, {14, 6, 2});
  // Targets face along the track: the first one along +x.
  ExpectNear(t.checkpoints[0].target.rotation * Vector3::forward(), {1, 0, 0}, 1e-4f);

  ExpectNear(t.start.position, {18, 30.6f, 20});
  ExpectNear(t.start.rotation * Vector3::forward(), {1, 0, 0}, 1e-4f);
  for (const TrackPoseMarker& cam : t.cameras) {
    // Each start camera looks at the car.
    const Vector3 toCar = (t.start.position - cam.position).normalized();
    EXPECT_GT(Vector3::Dot(cam.rotation * Vector3::forward(), toCar), 0.999f);
  }

  ASSERT_EQ(t.coins.size(), 4u);  // at 5, 15, 25, 35 m, 2 m right of the centre (-z here)
  ExpectNear(t.coins[0], {15, 31, 18});

  // The tight bend and the braking straight; far ahead the cruise speed holds.
  ASSERT_EQ(t.brakeZones.size(), 2u);
  EXPECT_NEAR(t.brakeZones[0].speed, std::sqrt(0.6f * 9.81f * 30), 1e-3);
  EXPECT_FLOAT_EQ(t.brakeZones[1].speed, 9);
  const float inBend = t.TargetSpeed(50, 30, 5);
  EXPECT_NEAR(inBend, t.brakeZones[0].speed, 1e-3);
  EXPECT_NEAR(t.TargetSpeed(20, 30, 5), std::sqrt(inBend * inBend + 2 * 5 * 20), 1e-3);
  EXPECT_FLOAT_EQ(t.TargetSpeed(t.length, 30, 5), 30);
}

TEST(TrackLayoutTest, ASpacingTooSmallToMoveAlongStillEndsWithBoundedCoins) {
  // 1e-6 m added to a distance of 10 m changes nothing in a float: the loop once never ended.
  TrackContent track;
  TrackSegment run = Straight(2000);
  run.coins = SegmentCoins{1e-6f, 0};
  track.segments = {Straight(20), run};
  const TrackLayout t = BuildTrackLayout(track);
  EXPECT_LE(t.coins.size(), kMaxCoinsPerTrack + 1);
}

TEST(TrackLayoutTest, NearestFollowsACarAlongTheCentreline) {
  TrackContent track;
  track.start = {0, 30, 0, 0};
  track.segments = {Straight(40), Curve(180, 20), Straight(40)};
  const TrackLayout t = BuildTrackLayout(track);
  std::size_t hint = 0;
  for (float d = 0; d < t.length; d += 1.5f) {
    const TrackSample s = t.At(d);
    hint = t.Nearest(s.position + Vector3{0.5f, 0.3f, 0}, hint);
    EXPECT_NEAR(t.centreline[hint].distance, d, 1.6f);
  }
}

}  // namespace
}  // namespace vg::test
