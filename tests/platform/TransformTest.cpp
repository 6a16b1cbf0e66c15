// Transform maths: Euler helpers and re-parenting that keeps the world pose.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(QuaternionTest, EulerRoundTripsAndRotatesLikeTheEngine) {
  const Vector3 angles[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
  // Different angles can describe one rotation, for instance 350 and -10 degrees, so the round
  // trip compares rotations instead of angles.
  for (Vector3 a : angles) {
    const Quaternion q = Quaternion::Euler(a);
    EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << a.x << "," << a.y << "," << a.z;
  }
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), -Vector3::up());
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up());
}

TEST(TransformTest, ReparentKeepsWorldPoseUnlessAskedNot) {
  Engine e;
  GameObject& parent = e.CreateObject("p");
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  GameObject& child = e.CreateObject("c");
  child.SetLocalPosition({1, 2, 3});
  child.SetLocalRotation(Quaternion::Euler(0, 30, 0));
  // The local values are worked out again under the moved, turned and doubled parent; a world
  // scale of 1 means a local scale of 0.5.
  child.SetParent(&parent);
  ExpectNear(child.position(), {1, 2, 3});
  EXPECT_TRUE(SameRotation(child.rotation(), Quaternion::Euler(0, 30, 0)));
  ExpectNear(child.lossyScale(), {1, 1, 1});
  child.SetParent(nullptr);
  ExpectNear(child.position(), {1, 2, 3});

  GameObject& other = e.CreateObject("o");
  other.SetLocalPosition({1, 0, 0});
  // The local offset (1, 0, 0) is doubled to (2, 0, 0), turned by 90 degrees to (0, 0, -2) and
  // moved by the parent's (5, 0, 0).
  other.SetParent(&parent, false);
  ExpectNear(other.position(), {5, 0, -2});  // local pose kept, so the world pose moves
}

TEST(TransformTest, ReparentingUnderOwnDescendantIsRefused) {
  Engine e;
  GameObject& a = e.CreateObject("a");
  GameObject& b = e.CreateObject("b", &a);
  // This would close a loop of parents, so the call changes nothing and both links stay as they
  // were.
  a.SetParent(&b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(b.parent(), &a);
}

TEST(RandomTest, IntegerDrawNeverReturnsUpperBoundAndSeedReplays) {
  Random r(42), again(42);
  bool sawLow = false;
  for (int i = 0; i < 10000; ++i) {
    const int v = r.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawLow = sawLow || v == 0;
    // Both generators must draw equally often, or equal seeds would no longer give equal values.
    EXPECT_EQ(again.Range(0, 3), v);
  }
  EXPECT_TRUE(sawLow);
  // An empty or reversed integer range gives its first bound.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    const float f = r.Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    // Unlike the integer draw, the float draw may return its upper bound.
    ASSERT_LE(f, 2.0f);
  }
}

}  // namespace
}  // namespace vg
