// The AI driver's decisions, without a car: braking outside and inside brake zones, the
// standing start in a zone, the finished car that only brakes, the rays' correction, backing
// up when stuck, and gear changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "world/ai/AiDriving.h"

namespace vg {
namespace {

AiSenses At(float speed, Vector3 desired = {0, 0, 1}) {
  AiSenses s;
  s.speed = speed;
  s.desired = desired;
  s.forwardVelocity = speed / 3;
  return s;
}

TEST(AiDrivingTest, BrakesForSteeringOnlyFromSpeed25AndToTheZonesSpeedInside) {
  const struct {
    const char* name;
    AiSenses senses;
    float brake;
  } cases[] = {
      {"24.9, full steer", At(24.9f, {1, 0, 0}), 0},
      {"25, full steer", At(25, {1, 0, 0}), 1},
      {"25, half steer", At(25, {0.5f, 0, 0.5f}), 0.5f},
      {"zone 50 at 75", [] { AiSenses s = At(75); s.inBrakeZone = true; s.maximumSpeedInBrakeZone = 50; return s; }(), 0.5f},
      {"zone 50 at 40", [] { AiSenses s = At(40); s.inBrakeZone = true; s.maximumSpeedInBrakeZone = 50; return s; }(), 0},
      {"zone 50 at 4", [] { AiSenses s = At(4); s.inBrakeZone = true; s.maximumSpeedInBrakeZone = 50; return s; }(), 0},
  };
  for (const auto& c : cases) {
    AiDrivingState state;
    EXPECT_NEAR(AiDriving::Controls(c.senses, state).brake, c.brake, 1e-5f) << c.name;
  }
}

TEST(AiDrivingTest, StandingInAZoneStillPullsAway) {
  AiSenses s = At(0, {0, 0, 0.1f});
  s.inBrakeZone = true;
  s.maximumSpeedInBrakeZone = 50;
  AiDrivingState state;
  EXPECT_GE(AiDriving::Controls(s, state).throttle, 0.5f);
  s.speed = 75;  // half as fast again as the zone allows: the pedal is held to 0.5
  s.desired = {0, 0, 1};
  EXPECT_NEAR(AiDriving::Controls(s, state).throttle, 0.5f, 1e-5f);
}

TEST(AiDrivingTest, AFinishedCarOrAStandstillZoneBrakesFullyWithoutDividingByZero) {
  for (const bool finished : {true, false}) {
    AiSenses s = At(60);
    s.finished = finished;
    s.inBrakeZone = true;  // as the finish line leaves it
    s.maximumSpeedInBrakeZone = finished ? 30.0f : 0.0f;
    AiDrivingState state;
    const DriveControls c = AiDriving::Controls(s, state);
    EXPECT_EQ(c.brake, 1.0f);
    EXPECT_EQ(c.throttle, 0.0f);
    EXPECT_TRUE(std::isfinite(c.steer));
  }
}

TEST(AiDrivingTest, RaysSteerAwayAndCancelWhenAllHitAtOnce) {
  const struct {
    const char* name;
    std::array<float, 6> hits;  // wide R, wide L, tight R, tight L, side R, side L
    float steer;
    bool ignore;
  } cases[] = {
      {"nothing", {-1, -1, -1, -1, -1, -1}, 0, false},
      {"all six at 0", {0, 0, 0, 0, 0, 0}, 0, false},
      {"tight right at 0", {-1, -1, 0, -1, -1, -1}, -1, true},
      {"tight right at half length", {-1, -1, 10, -1, -1, -1}, -0.5f, false},
      {"wide left at 0 and side left at 1.5", {-1, 0, -1, -1, -1, 1.5f}, 1.0f, true},
  };
  for (const auto& c : cases) {
    AiSenses s = At(30);
    s.rayHits = c.hits;
    AiDrivingState state;
    AiDriving::SenseObstacles(s, state);
    EXPECT_NEAR(state.newInputSteer, c.steer, 1e-5f) << c.name;
    EXPECT_EQ(state.ignoreWaypointNow, c.ignore) << c.name;
    const bool anyHit = std::any_of(c.hits.begin(), c.hits.end(), [](float d) { return d >= 0; });
    EXPECT_EQ(state.raycasting, anyHit) << c.name;
  }
}

TEST(AiDrivingTest, BacksUpAfterFourSecondsStuckAndStopsAtSixOrAtSpeed) {
  AiDrivingState state;
  AiSenses stuck = At(3);
  stuck.forwardVelocity = 0.2f;
  int steps = 0;
  while (!state.reversing && steps < 1000) AiDriving::HandleStuck(stuck, state), ++steps;
  EXPECT_NEAR(steps, 200, 1);  // 4 s of 0.02 s steps
  while (state.reversing && steps < 1000) AiDriving::HandleStuck(stuck, state), ++steps;
  EXPECT_NEAR(steps, 300, 1);  // given up at 6 s
  EXPECT_EQ(state.resetTime, 0);

  state.reversing = true;
  state.resetTime = 4.5f;
  AiDriving::HandleStuck(At(25), state);  // moving again
  EXPECT_FALSE(state.reversing);
  // Reversing steers at full lock against the pull of the path and the rays together, so the
  // nose swings towards the path and away from the obstacle (steering right while backing up
  // from something on the left would swing the nose into it); at full throttle even with an
  // obstacle close ahead; straight into something, it swings its nose out to the right. Still
  // rolling forwards, it brakes first.
  const struct {
    Vector3 path;
    float rays, forward, steer, throttle, brake;
  } backing[] = {{{0.4f, 0, 0.5f}, 0, 0, -1, 1, 0},
                 {{0.4f, 0, 0.5f}, 1, 0, -1, 1, 0},
                 {{0.4f, 0, 0.5f}, -1, 0, 1, 1, 0},
                 {{0, 0, 1}, 0, 0, -1, 1, 0},
                 {{0, 0, 1}, 0, 2, -1, 0, 1}};
  for (const auto& b : backing) {
    state.reversing = true;
    state.newInputSteer = b.rays;
    AiSenses s = At(3, b.path);
    s.forwardVelocity = b.forward;
    const DriveControls c = AiDriving::Controls(s, state);
    EXPECT_EQ(c.steer, b.steer) << b.path.x << " with rays " << b.rays;
    EXPECT_EQ(c.throttle, b.throttle);
    EXPECT_EQ(c.brake, b.brake);
  }

  // Through the race, a car standing braked is not stuck.
  AiDrivingState done;
  stuck.finished = true;
  for (int i = 0; i < 500; ++i) AiDriving::HandleStuck(stuck, done);
  EXPECT_FALSE(done.reversing);
}

TEST(AiDrivingTest, APathBehindTurnsTheCarBackAtFullLockOnOneSide) {
  // A car turned round drives on the wrong way if only the path's sideways part steers it.
  const struct {
    const char* name;
    std::vector<Vector3> path;  // desired velocity in car space, step after step
    float roomier;              // the side the wide rays saw more room on
    float steer;                // after the last step
  } cases[] = {
      {"ahead: the sideways part", {{0.3f, 0, 0.9f}}, 1, 0.3f},
      {"behind, clearly to the left", {{-0.7f, 0, -0.7f}}, 1, -1},
      {"straight behind, the side stays", {{0.1f, 0, -1}, {-0.1f, 0, -1}, {-0.3f, 0, -0.9f}}, 1, 1},
      {"straight behind, more room on the left", {{0.1f, 0, -1}}, -1, -1},
      {"clearly on the other side", {{0.1f, 0, -1}, {-0.6f, 0, -0.8f}}, 1, -1},
      {"across the deck: still turning", {{0.1f, 0, -1}, {0.9f, 0, 0.3f}}, 1, 1},
      {"well ahead again: the turn is over", {{0.1f, 0, -1}, {-0.2f, 0, 0.9f}}, 1, -0.2f},
  };
  for (const auto& c : cases) {
    AiDrivingState state;
    state.roomierSide = c.roomier;
    DriveControls out;
    for (const Vector3& d : c.path) out = AiDriving::Controls(At(10, d), state);
    EXPECT_NEAR(out.steer, c.steer, 1e-5f) << c.name;
  }
  // Turning back with the rail close ahead, it backs off at once (a three-point turn), for as
  // long as a stuck car does.
  for (const float rail : {-1.0f, 6.0f, 3.0f}) {
    AiDrivingState state;
    AiSenses behind = At(10, {0.3f, 0, -0.9f});
    behind.rayHits[2] = behind.rayHits[3] = rail;
    AiDriving::Step(behind, state);
    EXPECT_EQ(state.reversing, rail >= 0 && rail <= AiDriving::kTurnBackRoom) << rail;
    EXPECT_TRUE(!state.reversing || state.resetTime == 4.0f);
    if (!state.reversing) continue;
    AiDriving::Step(At(0, {0, 0, 1}), state);  // come round: the path lies ahead
    EXPECT_FALSE(state.reversing);
  }
}

TEST(AiDrivingTest, StillRollingBackAfterBackingUpItBrakesBeforePullingAway) {
  AiDrivingState state;
  AiSenses rolling = At(6, {0.8f, 0, 0.6f});
  rolling.forwardVelocity = -2;
  DriveControls c = AiDriving::Controls(rolling, state);
  EXPECT_EQ(c.brake, 1.0f);
  EXPECT_EQ(c.throttle, 0.0f);
  state.reversing = true;  // backing up it rolls back on purpose
  c = AiDriving::Controls(rolling, state);
  EXPECT_EQ(c.brake, 0.0f);
  EXPECT_EQ(c.throttle, 1.0f);
}

TEST(AiDrivingTest, ShiftsUpPastTenPercentOverTheGearsTopAndDownBelowNinetyOfTheOneBefore) {
  const float gears[3] = {30, 60, 90};
  const struct {
    int gear;
    float speed, rpm;
    int next;
  } cases[] = {{0, 32.9f, 10, 0}, {0, 33, 10, 1}, {0, 33, -5, 0}, {2, 120, 10, 2},
               {1, 27.1f, 10, 1}, {1, 26.9f, 10, 0}, {0, 0, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(AiDriving::NextGear(c.gear, 3, gears, c.speed, c.rpm), c.next) << c.gear << " at " << c.speed;
}

}  // namespace
}  // namespace vg
