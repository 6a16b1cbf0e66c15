// Layer names, masks and the symmetric collision matrix.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Checks the layer table by name, by bit mask and by colliding pair. Layers run from 0 to 31, one
// bit each in a 32-bit mask. Indices outside that range are ignored when set and give an empty
// name or false when read, and an unknown name gives -1.
TEST(LayersTest, DefaultNamesAndLookups) {
  Engine e;
  const Layers& l = e.layers();
  EXPECT_EQ(l.NameToLayer("Default"), 0);
  EXPECT_EQ(l.NameToLayer("TransparentFX"), 1);
  EXPECT_EQ(l.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(l.NameToLayer("Water"), 4);
  EXPECT_EQ(l.NameToLayer("UI"), 5);
  EXPECT_EQ(l.NameToLayer("Car"), -1);
  EXPECT_EQ(l.NameToLayer(""), -1);  // unnamed layers are not found by the empty name
  EXPECT_EQ(l.LayerToName(3), "");
  EXPECT_EQ(l.LayerToName(32), "");
  EXPECT_EQ(l.LayerToName(-1), "");
  // Default is bit 0 and Water bit 4, so the mask is 1 + 16 = 17; the unknown name adds no bit.
  EXPECT_EQ(l.GetMask({"Default", "Water", "Nope"}), 0b10001u);
}

TEST(LayersTest, DefineAndMaskUpToTheLastLayer) {
  Layers l;
  l.Define(8, "Car");
  l.Define(31, "Track");
  l.Define(32, "Ignored");
  EXPECT_EQ(l.NameToLayer("Car"), 8);
  EXPECT_EQ(l.NameToLayer("Ignored"), -1);
  EXPECT_EQ(l.GetMask({"Car", "Track"}), (1u << 8) | (1u << 31));
}

TEST(LayersTest, CollisionMatrixIsSymmetricAndAllTrueByDefault) {
  Layers l;
  struct Change {
    int a, b;
    bool collide;
  };
  // Applied in order, so the later 8 with 9 entry undoes the first. A layer can also be set not to
  // collide with itself.
  const Change changes[] = {{8, 9, false}, {9, 9, false}, {31, 0, false}, {8, 9, true}, {-1, 3, false}, {3, 32, false}};
  for (const Change& c : changes) l.SetCollides(c.a, c.b, c.collide);
  const struct {
    int a, b;
    bool expected;
  } checks[] = {
      {0, 0, true}, {8, 9, true}, {9, 8, true}, {9, 9, false}, {31, 0, false}, {0, 31, false},
      {3, 4, true}, {-1, 3, false}, {3, 32, false},
  };
  for (const auto& c : checks) EXPECT_EQ(l.Collides(c.a, c.b), c.expected) << c.a << " with " << c.b;
  EXPECT_EQ(l.CollisionMask(0), ~(1u << 31));
  EXPECT_EQ(l.CollisionMask(9), ~(1u << 9));
}

}  // namespace
}  // namespace vg
