// The centreline driver on a simple kinematic car (bicycle model, pedal accelerations): it
// keeps every authored track's car on the deck, is at the brake zones' speeds inside them,
// finishes each level inside its time limit and stops after the finish. The physical run
// through the level scene is the level validation test; this one checks the driving logic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentLoader.h"
#include "level/AutoDriver.h"
#include "level/TrackLayoutBuilder.h"

namespace vg::test {
namespace {

constexpr float kDeg = 3.14159265f / 180;

struct KinematicCar {
  Vector3 position;
  float heading = 0;  // degrees
  float speed = 0;    // m/s
  void Step(const DriveControls& c, float dt) {
    speed += (c.throttle * 4.5f - c.brake * 8.0f - 0.002f * speed * speed) * dt;
    speed = std::max(0.0f, speed);
    heading += speed / 2.6f * std::tan(c.steer * 30 * kDeg) * dt / kDeg;
    position += Vector3{std::sin(heading * kDeg), 0, std::cos(heading * kDeg)} * (speed * dt);
  }
  Vector3 forward() const { return {std::sin(heading * kDeg), 0, std::cos(heading * kDeg)}; }
};

struct RunResult {
  float seconds = 0;
  float worstOffset = 0;      // beyond the deck's half width minus the car's half width
  float worstZoneExcess = 0;  // speed above a brake zone's inside it
  bool finished = false;
  float stoppedAfter = 0;     // metres rolled past the finish until stopped
};

RunResult Drive(const TrackLayout& t, float limit) {
  KinematicCar car;
  car.position = t.start.position;
  car.heading = t.At(kStartAlong).heading;
  AutoDriver driver(t);
  RunResult r;
  const float dt = 0.02f;
  for (int step = 0; step < static_cast<int>(limit / dt) + 3000; ++step) {
    const DriveControls c = driver.Step(car.position, car.forward(), car.speed);
    car.Step(c, dt);
    const TrackSample& s = t.centreline[t.Nearest(car.position, 0)];
    (void)s;
    if (!r.finished) {
      r.seconds += dt;
      const TrackSample here = t.At(driver.distance());
      r.worstOffset = std::max(r.worstOffset, std::abs(driver.offset()) - (here.width / 2 - 1.0f));
      for (const BrakeZone& z : t.brakeZones)
        if (driver.distance() > z.start + 3 && driver.distance() < z.end)
          r.worstZoneExcess = std::max(r.worstZoneExcess, car.speed - z.speed);
      if (driver.finished()) r.finished = true;
    } else if (car.speed < 0.05f) {
      r.stoppedAfter = driver.distance() - t.length;
      break;
    }
    // The car rides on the deck: heights follow the centreline.
    car.position.y = t.At(driver.distance()).position.y + kStartHeight;
  }
  return r;
}

TEST(AutoDriverTest, DrivesEveryAuthoredLevelToItsFinishOnTheDeck) {
  const ContentResult content = LoadContent(DefaultContentJson());
  ASSERT_TRUE(content.content);
  const auto& levels = content.content->environments[0].levels;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i + 1));
    const TrackLayout t = BuildTrackLayout(levels[i].track);
    if (t.loop) continue;  // a lap race has no finish to stop at: LevelValidationTest races it
    const RunResult r = Drive(t, levels[i].time);
    EXPECT_TRUE(r.finished);
    EXPECT_LT(r.seconds, levels[i].time);
    EXPECT_LE(r.worstOffset, 0.0f) << "left the deck's safe middle";
    EXPECT_LE(r.worstZoneExcess, 1.5f) << "too fast in a brake zone";
    EXPECT_LT(r.stoppedAfter, kRunOffLength) << "rolled off the run-off";
  }
}

TEST(AutoDriverTest, FindsItsPlaceAgainAfterARespawn) {
  TrackContent track;
  track.start = {0, 30, 0, 0};
  TrackSegment s;
  s.length = 200;
  track.segments = {s};
  const TrackLayout t = BuildTrackLayout(track);
  AutoDriver driver(t);
  driver.Step({0, 30.6f, 10}, {0, 0, 1}, 0);
  EXPECT_NEAR(driver.distance(), 10, 1.1);
  driver.Relocate();
  driver.Step({0.5f, 30.6f, 150}, {0, 0, 1}, 10);
  EXPECT_NEAR(driver.distance(), 150, 1.1);
  EXPECT_NEAR(driver.offset(), 0.5f, 1e-3);
  // Off to the left, facing along: it steers right, back to the centre.
  const DriveControls c = driver.Step({-3, 30.6f, 150}, {0, 0, 1}, 10);
  EXPECT_GT(c.steer, 0.1f);
  EXPECT_GT(c.throttle, 0.0f);
}

}  // namespace
}  // namespace vg::test
