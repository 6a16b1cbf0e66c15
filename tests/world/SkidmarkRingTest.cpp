// The skid-mark ring: strips through the emitter's step (when a strip starts to show), the
// clamping of intensity, the quad layout handed to the mesh, and the overwrite of the
// oldest slot with the segments it stops drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Engine.h"
#include "world/skidmarks/SkidmarkRing.h"
#include "world/skidmarks/VelkWheelSkidmarks.h"

namespace vg {
namespace {

constexpr float kStep = 0.02f;
const Vector3 kVelocity{0, 0, 10};  // along +z at 10 m/s

// The quads of a ring in plain arrays, as a mesh would take them.
struct Quads {
  explicit Quads(const SkidmarkRing& ring) {
    const auto n = static_cast<std::size_t>(ring.CountSegments());
    vertices.resize(4 * n);
    normals.resize(4 * n);
    alpha.resize(4 * n);
    triangles.resize(6 * n);
    EXPECT_TRUE(ring.WriteQuads(vertices, normals, alpha));
    SkidmarkRing::WriteQuadIndices(triangles);
  }
  std::size_t quadCount() const { return vertices.size() / 4; }
  std::vector<Vector3> vertices, normals;
  std::vector<float> alpha;
  std::vector<std::uint32_t> triangles;
};

float QuadArea(const Quads& m, std::size_t quad) {
  const Vector3* v = &m.vertices[4 * quad];
  // Two triangles b, b+2, b+1 and b+2, b+3, b+1.
  const float a = Vector3::Cross(v[2] - v[0], v[1] - v[0]).magnitude() / 2;
  const float b = Vector3::Cross(v[3] - v[2], v[1] - v[2]).magnitude() / 2;
  return a + b;
}

WheelHit SlidingHit(int step) {
  WheelHit hit;
  hit.point = {0, 0, step * 0.2f};
  hit.normal = Vector3::up();
  hit.forwardSlip = -0.9f;  // locked under braking
  return hit;
}

TEST(SkidmarkRing, AStripShowsFromItsThirdSlidingStep) {
  struct Case {
    int steps;
    std::size_t quads;
    std::size_t visible;
  };
  const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 2, 1}, {5, 4, 3}};
  for (const Case& c : cases) {
    Engine engine;
    auto& wheel = engine.CreateObject("Wheel").AddComponent<VelkWheelSkidmarks>();
    SkidmarkRing ring;
    for (int i = 0; i < c.steps; ++i) wheel.Step(ring, SlidingHit(i), kVelocity, kStep);
    const Quads mesh(ring);
    ASSERT_EQ(mesh.quadCount(), c.quads) << c.steps << " steps";
    std::size_t visible = 0;
    for (std::size_t q = 0; q < mesh.quadCount(); ++q) visible += QuadArea(mesh, q) > 1e-6f ? 1 : 0;
    EXPECT_EQ(visible, c.visible) << c.steps << " steps";
    EXPECT_TRUE(ring.updated());
  }
}

TEST(SkidmarkRing, IntensityIsClampedAndBadValuesAddNothing) {
  struct Case {
    float intensity;
    Vector3 pos;
    int returned;
    float stored;
  };
  const float nan = std::nanf("");
  const Case cases[] = {
      {1.7f, {}, 0, 1.0f},
      {0.4f, {}, 0, 0.4f},
      {0.0f, {}, 0, 0.0f},
      {-0.1f, {}, -1, 0},
      {nan, {}, -1, 0},
      {0.5f, {nan, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SkidmarkRing ring;
    EXPECT_EQ(ring.AddSkidMark(c.pos, Vector3::up(), c.intensity, -1), c.returned) << c.intensity;
    if (c.returned < 0) {
      EXPECT_EQ(ring.numMarks(), 0);
      EXPECT_FALSE(ring.updated());
    } else {
      EXPECT_EQ(ring.numMarks(), 1);
      EXPECT_EQ(ring.skidmarks()[0].intensity, c.stored);
    }
  }
}

TEST(SkidmarkRing, QuadsCarryBothSectionsInTheMeshOrder) {
  SkidmarkRing ring;
  const int a = ring.AddSkidMark({0, 0, 0}, Vector3::up(), 0.2f, -1);
  const int b = ring.AddSkidMark({0, 0, 1}, Vector3::up(), 0.6f, a);
  const int c = ring.AddSkidMark({0, 0, 2}, Vector3::up(), 0.9f, b);
  ASSERT_EQ(c, 2);
  const Quads m(ring);
  ASSERT_EQ(m.quadCount(), 2u);
  // Heading +z on flat ground, the strip's side is -x: left edge at -w/2, lifted 0.02.
  const float h = 0.275f / 2;
  const Vector3 expected[] = {{-h, 0.02f, 1}, {h, 0.02f, 1}, {-h, 0.02f, 1}, {h, 0.02f, 1},   // first: no area
                              {-h, 0.02f, 1}, {h, 0.02f, 1}, {-h, 0.02f, 2}, {h, 0.02f, 2}};
  const float alpha[] = {0.2f, 0.2f, 0.6f, 0.6f, 0.6f, 0.6f, 0.9f, 0.9f};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_NEAR(m.vertices[i].x, expected[i].x, 1e-6f) << i;
    EXPECT_NEAR(m.vertices[i].y, expected[i].y, 1e-6f) << i;
    EXPECT_NEAR(m.vertices[i].z, expected[i].z, 1e-6f) << i;
    EXPECT_EQ(m.normals[i], Vector3::up());
    EXPECT_EQ(m.alpha[i], alpha[i]) << i;
  }
  for (int mark = 0; mark < 3; ++mark)
    EXPECT_EQ(ring.skidmarks()[mark].tangent, (std::array<float, 4>{-1, 0, 0, 1})) << mark;
  const std::uint32_t triangles[] = {0, 2, 1, 2, 3, 1, 4, 6, 5, 6, 7, 5};
  for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(m.triangles[i], triangles[i]) << i;
}

TEST(SkidmarkRing, TheOldestSlotIsOverwrittenAndASegmentWhosePreviousMarkLeftIsNotDrawn) {
  constexpr int kExtra = 6;
  SkidmarkRing ring;
  ASSERT_EQ(ring.maxMarks(), 1024);
  int last = -1;
  for (int n = 0; n < 1024 + kExtra; ++n) last = ring.AddSkidMark({0, 0, n * 0.1f}, Vector3::up(), 1, last);
  // Mark 1024 + k sits in slot k.
  for (int k = 0; k < kExtra; ++k) {
    EXPECT_NEAR(ring.skidmarks()[k].pos.z, (1024 + k) * 0.1f, 1e-3f) << k;
    EXPECT_EQ(ring.skidmarks()[k].lastIndex, 1024 + k - 1);
  }
  // Marks 6 to 1029 remain. Mark 7 is still in the ring, but its previous mark 6 is at
  // numMarks - 1024, so its segment goes: only marks 8 to 1029 end a drawn segment.
  EXPECT_EQ(ring.skidmarks()[7].lastIndex, 6);
  EXPECT_EQ(ring.CountSegments(), 1024 + kExtra - 8);
  const Quads m(ring);
  ASSERT_EQ(m.quadCount(), static_cast<std::size_t>(1024 + kExtra - 8));
  // Slot order: the first quads are those ending at marks 1024.., the next starts at mark 8.
  EXPECT_NEAR(m.vertices[2].z, 1024 * 0.1f, 1e-3f);
  EXPECT_NEAR(m.vertices[4 * kExtra + 2].z, 8 * 0.1f, 1e-3f);
}

TEST(SkidmarkRing, ArraysOfTheWrongSizeAreRefused) {
  SkidmarkRing ring;
  int last = -1;
  for (float z : {0.0f, 1.0f, 2.0f}) last = ring.AddSkidMark({0, 0, z}, Vector3::up(), 1, last);
  std::vector<Vector3> v(4), n(4);
  std::vector<float> a(4, 0.5f);
  EXPECT_FALSE(ring.WriteQuads(v, n, a));  // room for one quad, two to write
  v.resize(12);
  n.resize(12);
  a.resize(12);
  EXPECT_FALSE(ring.WriteQuads(v, n, a));  // room for three
  n.resize(8);
  EXPECT_FALSE(ring.WriteQuads(v, n, a));  // arrays that disagree
}

TEST(SkidmarkRing, ALinkToAMarkNotInTheRingStartsAStrip) {
  SkidmarkRing ring(4);
  EXPECT_EQ(ring.AddSkidMark({}, Vector3::up(), 1, 3), 0);           // never given out
  EXPECT_EQ(ring.AddSkidMark({0, 0, 1}, Vector3::up(), 1, -7), 1);   // not a mark number
  ring.AddSkidMark({0, 0, 2}, Vector3::up(), 1, 1);
  ring.AddSkidMark({0, 0, 3}, Vector3::up(), 1, 2);
  // Mark 4 goes into slot 0, where mark 0 lies: linking to it would link to itself, and
  // mark 5 would link to mark 1's slot, by then taken by mark 5 itself.
  EXPECT_EQ(ring.AddSkidMark({5, 0, 0}, Vector3::up(), 1, 0), 4);
  EXPECT_EQ(ring.skidmarks()[0].lastIndex, -1);
  EXPECT_EQ(ring.AddSkidMark({5, 0, 1}, Vector3::up(), 1, 4), 5);
  EXPECT_EQ(ring.skidmarks()[1].lastIndex, 4);
  EXPECT_EQ(ring.AddSkidMark({9, 0, 0}, Vector3::up(), 1, 1), 6);  // mark 1 was overwritten by 5
  EXPECT_EQ(ring.skidmarks()[2].lastIndex, -1);
}

}  // namespace
}  // namespace vg
