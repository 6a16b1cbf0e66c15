// The content's "layers" section: names and the pairs that never collide, checked by path.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"
#include "support/GameHarness.h"

namespace vg {
namespace {

using test::Joined;

// Starts from the complete built-in document and swaps the whole "layers" object, so nothing of
// the default names or pairs is left to mix with what a test passes in. The result is still a JSON
// object: LoadContent takes it after dump(), while UseContent takes it as it is.
nlohmann::json WithLayers(nlohmann::json layers) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  doc["layers"] = std::move(layers);
  return doc;
}

TEST(LayersContentTest, BuiltInContentNamesTheStandardLayersAndEverythingCollides) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const Layers& l = r.content->layers;
  EXPECT_EQ(l.NameToLayer("Default"), 0);
  EXPECT_EQ(l.NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(l.NameToLayer("Water"), 4);
  EXPECT_EQ(l.NameToLayer("UI"), 5);
  // A mask holds one bit per layer, so ~0u means that layer a collides with all the layers, itself
  // included.
  for (int a = 0; a < Layers::kCount; ++a) EXPECT_EQ(l.CollisionMask(a), ~0u) << a;
}

TEST(LayersContentTest, NamesReplaceTheDefaultsAndListedPairsStopColliding) {
  const ContentResult r = LoadContent(WithLayers(nlohmann::json::parse(R"({
    "names": [{"layer": 0, "name": "Default"}, {"layer": 8, "name": "Car"}, {"layer": 9, "name": "Coin"}],
    "ignoredCollisions": [["Car", "Coin"], ["Coin", "Coin"]]
  })")).dump());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const Layers& l = r.content->layers;
  // The default list puts "Water" on layer 4. The new list doesn't name it, and -1 is the answer
  // for an unknown name, so the section replaces the defaults instead of adding to them.
  EXPECT_EQ(l.NameToLayer("Water"), -1);
  EXPECT_EQ(l.GetMask({"Car", "Coin"}), (1u << 8) | (1u << 9));
  // One listed pair has to clear both directions: layer 9 leaves layer 8's mask and layer 8 leaves
  // layer 9's.
  EXPECT_FALSE(l.Collides(8, 9));
  EXPECT_FALSE(l.Collides(9, 8));
  EXPECT_FALSE(l.Collides(9, 9));
  // Cars still hit cars. The pair ["Coin", "Coin"] switches off layer 9 against itself and must
  // not spread to other layers.
  EXPECT_TRUE(l.Collides(8, 8));
  EXPECT_TRUE(l.Collides(0, 9));
}

TEST(LayersContentTest, BadLayersAreNamedByTheirPath) {
  // For a duplicate the path points at the second entry, names[1], since the first was valid when
  // it was read. In the last row the harmless pair ["A", "A"] stands first, so the fault is at
  // index 1, and naming layer 0 "Road" shows that the refusal goes by the layer and not by the
  // name "Default".
  const struct {
    const char* layers;
    const char* error;
  } cases[] = {
      {R"({"names": [{"layer": 32, "name": "Far"}], "ignoredCollisions": []})",
       "layers.names[0].layer: expected a whole number from 0 to 31"},
      {R"({"names": [{"layer": 8, "name": "A"}, {"layer": 8, "name": "B"}], "ignoredCollisions": []})",
       "layers.names[1].layer: layer 8 is named twice"},
      {R"({"names": [{"layer": 8, "name": "A"}, {"layer": 9, "name": "A"}], "ignoredCollisions": []})",
       "layers.names[1].name: the name \"A\" is given to two layers"},
      {R"({"names": [{"layer": 8, "name": "A"}], "ignoredCollisions": [["A", "B"]]})",
       "layers.ignoredCollisions[0][1]: no layer is named \"B\" in layers.names"},
      {R"({"names": [{"layer": 8, "name": "A"}], "ignoredCollisions": [["A"]]})",
       "layers.ignoredCollisions[0]: expected 2 to 2 entries, found 1"},
      {R"({"names": []})", "layers.ignoredCollisions: missing"},
      // The car, its wheels and the decks share layer 0: the car once fell through every deck.
      {R"({"names": [{"layer": 0, "name": "Default"}], "ignoredCollisions": [["Default", "Default"]]})",
       "layers.ignoredCollisions[0]: the pair [\"Default\", \"Default\"] would let the player's car and its wheels pass "
       "through the track"},
      {R"({"names": [{"layer": 0, "name": "Road"}, {"layer": 8, "name": "A"}], "ignoredCollisions": [["A", "A"], ["Road", "Road"]]})",
       "layers.ignoredCollisions[1]: the pair [\"Road\", \"Road\"] would let"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layers);
    const ContentResult r = LoadContent(WithLayers(nlohmann::json::parse(c.layers)).dump());
    EXPECT_FALSE(r.content);
    // A substring is enough, so a row may give just the start of a message, and further errors in
    // the list don't fail it.
    EXPECT_NE(Joined(r.errors).find(c.error), std::string::npos) << Joined(r.errors);
  }
}

TEST(LayersContentTest, TheGameRunsWithTheContentsLayers) {
  test::GameHarness game({}, false);
  // The content has to be handed over before Start(), because the engine's layers are read after
  // it.
  game.UseContent(WithLayers(nlohmann::json::parse(R"({
    "names": [{"layer": 0, "name": "Default"}, {"layer": 4, "name": "Water"}, {"layer": 8, "name": "Car"}],
    "ignoredCollisions": [["Car", "Water"]]
  })")));
  game.Start();
  const Layers& l = game.engine().layers();
  EXPECT_EQ(l.NameToLayer("Car"), 8);
  EXPECT_EQ(l.NameToLayer("UI"), -1);
  EXPECT_FALSE(l.Collides(8, 4));
  EXPECT_TRUE(l.Collides(8, 0));
}

}  // namespace
}  // namespace vg
