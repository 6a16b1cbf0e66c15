// The content's "materials": the built-in list names every material the scenes and the
// window's models use, and bad entries are named by their path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"

namespace vg {
namespace {

using test::Joined;

// Materials are found by an exact, case-sensitive name, so "Car1" and "car1" would be two
// different entries. A missing name fails its own expectation and the loop goes on, which lists
// all the gaps in one run.
TEST(MaterialContentTest, BuiltInContentColoursEveryMaterialInUse) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const auto& m = r.content->materials;
  for (const char* name : {"ground", "deck", "rail", "wall", "hurdle", "water", "checkpoint", "checkpoint_green",
                           "start_gate", "finish", "coin", "crate", "guide_arrow", "confetti", "lane_mark", "tyre",
                           "rim", "glass", "brake_light", "shadow", "skidmark", "smoke", "car_ai", "wheel",
                           "explosion", "Car1"})
    EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](const MaterialContent& c) { return c.name == name; })) << name;
  const auto water = std::find_if(m.begin(), m.end(), [](const MaterialContent& c) { return c.name == "water"; });
  // This must be an ASSERT: without a water entry the iterator is end(), and the lines below would
  // dereference it.
  ASSERT_NE(water, m.end());
  EXPECT_LT(water->alpha, 1) << "water is see-through";
  // Read as #rrggbb digits, 0x2f6fb0 is red 47, green 111 and blue 176.
  EXPECT_EQ(water->rgb, 0x2f6fb0u);
}

TEST(MaterialContentTest, BadMaterialsAreNamedByTheirPath) {
  // Expected texts that end at the colon pin the path and leave the wording of the message open.
  const struct {
    const char* materials;
    const char* error;
  } cases[] = {
      {R"([{"name": "deck", "color": "6d7580"}])", "materials[0].color: expected a colour written #rrggbb"},
      {R"([{"name": "deck", "color": "#6d75zz"}])", "materials[0].color: expected a colour written #rrggbb"},
      {R"([{"name": "deck", "color": "#6d7580", "alpha": 1.5}])", "materials[0].alpha:"},
      {R"([{"name": "deck", "color": "#6d7580"}, {"name": "deck", "color": "#000000"}])",
       "materials[1].name: the material \"deck\" is given twice"},
      {R"([{"color": "#6d7580"}])", "materials[0].name:"},
  };
  for (const auto& c : cases) {
    // The document is parsed anew for each case, so one bad list can't leak into the next.
    nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
    doc["materials"] = nlohmann::json::parse(c.materials);
    const ContentResult r = LoadContent(doc.dump());
    EXPECT_FALSE(r.content) << c.materials;
    EXPECT_NE(Joined(r.errors).find(c.error), std::string::npos) << c.materials << "\n" << Joined(r.errors);
  }
}

TEST(MaterialContentTest, MaterialsMayBeLeftOut) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  // Erasing the key differs from giving an empty list: the section itself is optional. Loading
  // then succeeds with no materials at all, so code that looks one up must cope with not finding
  // it.
  doc.erase("materials");
  const ContentResult r = LoadContent(doc.dump());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  EXPECT_TRUE(r.content->materials.empty());
}

}  // namespace
}  // namespace vg
