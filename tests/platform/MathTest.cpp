// Rotations built from directions and blended, scalar helpers, curves, and the
// direction and point conversions of a transform.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Mathf.h"

namespace vg {
namespace {

// Checks rotations, scalar helpers, smoothing, curves, transforms and vector blends against values
// that can be worked out by hand, many of them held in tables of cases. Floats are mostly compared
// within a tolerance, and ExpectNear does so axis by axis so that a failure shows which component
// is off. Rotations are compared with SameRotation, since a quaternion and its negation stand for
// the same turn. Only the transform test creates an engine, because its poses come from a parent
// and child object.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(QuaternionMathTest, LookRotationPointsForwardAndKeepsUp) {
  // Forward need not have unit length, as the -5 case shows. When forward lies along up, the roll
  // is not determined by the two vectors, and the table fixes a plain pitch of 90 degrees as the
  // answer. A zero forward gives the identity.
  const struct {
    Vector3 forward, up;
    Quaternion expected;
  } cases[] = {
      {Vector3::forward(), Vector3::up(), Quaternion::identity()},
      {Vector3::right(), Vector3::up(), Quaternion::Euler(0, 90, 0)},
      {{0, 0, -5}, Vector3::up(), Quaternion::Euler(0, 180, 0)},
      {-Vector3::up(), Vector3::forward(), Quaternion::Euler(90, 0, 0)},
      {Vector3::forward(), Vector3::right(), Quaternion::Euler(0, 0, -90)},
      {Vector3::up(), Vector3::up(), Quaternion::Euler(-90, 0, 0)},   // forward along up
      {-Vector3::up(), Vector3::up(), Quaternion::Euler(90, 0, 0)},
      {Vector3::zero(), Vector3::up(), Quaternion::identity()},
  };
  for (const auto& c : cases) {
    const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(SameRotation(q, c.expected)) << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    // A zero vector has no direction to compare with, so that case checks the rotation alone.
    if (c.forward != Vector3::zero()) ExpectNear(q * Vector3::forward(), c.forward.normalized());
  }
  // A slanted up is made perpendicular to forward.
  const Quaternion q = Quaternion::LookRotation({1, 0, 1}, {0, 1, 1});
  EXPECT_NEAR(Vector3::Dot(q * Vector3::up(), Vector3{1, 0, 1}.normalized()), 0, 1e-4);
  // The dot product above would also accept an up that points the opposite way; this rules it out.
  EXPECT_GT((q * Vector3::up()).y, 0);
}

TEST(QuaternionMathTest, SlerpAndLerpTakeTheShortArcAndClamp) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  // The same rotation as b with the signs reversed. A blend that did not allow for the sign would
  // take the long way round and miss 45 degrees at the midpoint.
  const Quaternion bFlipped{-b.x, -b.y, -b.z, -b.w};
  const struct {
    Quaternion to;
    float t, expectedYaw;
  } cases[] = {
      {b, 0, 0}, {b, 0.5f, 45}, {b, 1, 90}, {b, -1, 0}, {b, 2, 90}, {bFlipped, 0.5f, 45},
  };
  for (const auto& c : cases) {
    for (const Quaternion q : {Quaternion::Slerp(a, c.to, c.t), Quaternion::Lerp(a, c.to, c.t)})
      EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, c.expectedYaw, 0))) << "t " << c.t;
  }
  // Slerp turns at constant speed; the normalised blend only matches it in the middle.
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 160, 0), 0.25f)), 40, 1e-2);
  // At a quarter of the way to 160 degrees the normalised blend has turned only about 34.5
  // degrees, against 40 for Slerp.
  EXPECT_GT(std::fabs(Quaternion::Angle(a, Quaternion::Lerp(a, Quaternion::Euler(0, 160, 0), 0.25f)) - 40), 1);
  EXPECT_NEAR(Quaternion::Angle(a, b), 90, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(b, bFlipped), 0, 1e-3);
}

TEST(MathfTest, ClampedHelpers) {
  // The reversed range works out as (12 - 20) / (10 - 20) = 0.8, and an empty range gives 0
  // instead of a division by zero. Angle differences drop whole turns, so 725 becomes 5. LerpAngle
  // adds half of the 20 degree difference to 350 and does not wrap, hence 360 and not 0.
  const struct {
    const char* name;
    float got, expected;
  } cases[] = {
      {"Clamp below", Mathf::Clamp(-2, 0, 1), 0},
      {"Clamp above", Mathf::Clamp(5, 0, 3), 3},
      {"Clamp01", Mathf::Clamp01(0.25f), 0.25f},
      {"Lerp clamps t", Mathf::Lerp(10, 20, 1.5f), 20},
      {"Lerp", Mathf::Lerp(10, 20, 0.25f), 12.5f},
      {"LerpUnclamped", Mathf::LerpUnclamped(10, 20, 1.5f), 25},
      {"InverseLerp", Mathf::InverseLerp(10, 20, 15), 0.5f},
      {"InverseLerp clamps", Mathf::InverseLerp(10, 20, 30), 1},
      {"InverseLerp reversed", Mathf::InverseLerp(20, 10, 12), 0.8f},
      {"InverseLerp empty range", Mathf::InverseLerp(3, 3, 5), 0},
      {"MoveTowards up", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards down", Mathf::MoveTowards(0, -10, 3), -3},
      {"MoveTowards never past", Mathf::MoveTowards(9, 10, 3), 10},
      {"DeltaAngle across zero", Mathf::DeltaAngle(350, 10), 20},
      {"DeltaAngle backwards", Mathf::DeltaAngle(10, 350), -20},
      {"DeltaAngle many turns", Mathf::DeltaAngle(0, 725), 5},
      {"LerpAngle short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"Repeat negative", Mathf::Repeat(-1, 360), 359},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.expected, 1e-4) << c.name;
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_TRUE(Mathf::Approximately(1000.0f, 1000.0001f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
}

TEST(MathfTest, SmoothDampSettlesWithoutOvershootAndRespectsMaxSpeed) {
  // SmoothDamp keeps its velocity in v between calls, so each motion needs its own variable,
  // carried over from step to step.
  float v = 0, x = 0;
  float highest = 0;
  // 120 steps of 1/60 make two seconds, more than six times the smoothing time of 0.3, so the
  // value has settled by then.
  for (int i = 0; i < 120; ++i) {
    x = Mathf::SmoothDamp(x, 10, v, 0.3f, 1.0f / 60);
    highest = std::max(highest, x);
  }
  EXPECT_NEAR(x, 10, 1e-2);
  EXPECT_LE(highest, 10);
  float v2 = 0, y = 0;
  for (int i = 0; i < 60; ++i) y = Mathf::SmoothDamp(y, 100, v2, 0.1f, 1.0f / 60, 5);
  EXPECT_LE(y, 5.0f + 1e-3f);  // one second at 5 units per second at most
  // The lower bound shows that the motion runs close to the speed limit for nearly the whole
  // second.
  EXPECT_GT(y, 4);
  // Starts with a velocity, so a step of zero length has to leave the position alone even for
  // something already moving.
  float v3 = 1;
  EXPECT_EQ(Mathf::SmoothDamp(2, 10, v3, 0.3f, 0), 2);  // no time, no move
}

TEST(AnimationCurveTest, EvaluatesThroughKeysWithTangents) {
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Keys hold time, value, incoming tangent and outgoing tangent. An infinite outgoing tangent
  // holds the value until the next key, and the curve has to sort its keys by time for the steps
  // to read 2, 5, 8.
  const AnimationCurve stepped({{1, 5, 0, kInf}, {0, 2, 0, kInf}, {2, 8, 0, 0}});  // keys out of order
  // Both values are 0, so the shape comes from the tangents alone. At 0.25 the cubic gives 2 *
  // 0.140625 - 2 * 0.046875 = 0.1875, and at 0.5 the two parts cancel to 0.
  const AnimationCurve sloped({{0, 0, 0, 2}, {1, 0, 2, 0}});  // leaves rising, arrives rising
  const struct {
    const char* name;
    const AnimationCurve& curve;
    float time, expected;
  } cases[] = {
      {"linear start", linear, 0, 0},       {"linear middle", linear, 0.5f, 2.5f},
      {"linear end", linear, 2, 10},        {"before the first key", linear, -1, 0},
      {"after the last key", linear, 5, 10}, {"ease middle", ease, 0.5f, 0.5f},
      {"ease slow start", ease, 0.1f, 0.028f}, {"ease slow end", ease, 0.9f, 0.972f},
      {"stepped holds", stepped, 0.99f, 2},  {"stepped next key", stepped, 1.0f, 5},
      {"stepped last", stepped, 1.5f, 5},    {"tangents shape the segment", sloped, 0.5f, 0},
      {"tangent raises early", sloped, 0.25f, 0.1875f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-3) << c.name;

  AnimationCurve grown;
  // A curve without keys evaluates to 0 at this time instead of failing.
  EXPECT_EQ(grown.Evaluate(3), 0);
  EXPECT_EQ(grown.AddKey({1, 1, 0, 0}), 0);
  // AddKey returns the index where the key lands in time order. Time 0 goes in front of the key at
  // time 1, so the result is 0 again, and the key at time 2 lands last at index 2.
  EXPECT_EQ(grown.AddKey({0, 4, 0, 0}), 0);
  EXPECT_EQ(grown.AddKey({2, 9, 0, 0}), 2);
  EXPECT_EQ(grown.length(), 3);
  EXPECT_EQ(grown.Evaluate(0), 4);
  EXPECT_EQ(grown.Evaluate(1), 1);
}

TEST(TransformTest, DirectionsIgnorePositionAndScalePointsDoNot) {
  Engine e;
  GameObject& parent = e.CreateObject("p");
  parent.SetPositionAndRotation({10, 0, 0}, Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  GameObject& child = e.CreateObject("c", &parent);
  child.SetLocalPosition({0, 0, 1});
  // The parent's scale doubles the offset to 2 and its quarter turn swings it from z to x, so the
  // child stands at 10 + 2 = 12. The directions below pass through the turn only and keep their
  // length.
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(parent.TransformDirection(Vector3::forward()), Vector3::right());
  ExpectNear(parent.InverseTransformDirection(Vector3::right()), Vector3::forward());
  ExpectNear(parent.TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(parent.InverseTransformPoint({12, 0, 0}), {0, 0, 1});
  ExpectNear(child.forward(), Vector3::right());
  ExpectNear(child.right(), -Vector3::forward());
  ExpectNear(child.up(), Vector3::up());
  // Moving the parent moves the cached child pose with it.
  parent.SetPosition({0, 5, 0});
  // The child's position has been read before, so a pose kept from then would still say 12 here.
  ExpectNear(child.position(), {2, 5, 0});
  parent.SetLocalRotation(Quaternion::identity());
  // Without the turn the doubled offset points along z again, added to the parent's new position.
  ExpectNear(child.position(), {0, 5, 2});
  ExpectNear(child.lossyScale(), {2, 2, 2});
}

TEST(VectorMathTest, BlendsAndLimits) {
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 0.3f), {3, 0, 0});
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 3), {10, 0, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 10, 0}, 4), {0, 4, 0});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {0, 1, 0}, 4), {0, 1, 0});
  ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
  // The normal has length 2, so the projection has to divide by its squared length: 4 / 4 * 2
  // removes exactly the y of 2. Treating it as a unit vector would leave -6.
  ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 2, 0}), {1, 0, 3});
  EXPECT_EQ((Vector3{1, 2, 2}).sqrMagnitude(), 9);
}

}  // namespace
}  // namespace vg
