// The car templates in the authored content: one per profile car in car order, read as
// written, and every fault named by its path.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"

namespace vg::test {
namespace {

TEST(VehicleContentTest, EveryProfileCarHasItsTemplateInCarOrder) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const GameContent& c = *r.content;
  ASSERT_EQ(c.vehicles.size(), c.profile.CarsList.size());
  for (std::size_t i = 0; i < c.vehicles.size(); ++i) {
    const VehicleTemplate& v = c.vehicles[i];
    EXPECT_EQ(v.car, static_cast<int>(i) + 1);
    EXPECT_FALSE(v.name.empty());
    EXPECT_GT(v.wheelbase(), 0);
    EXPECT_GT(v.drive.maxSpeedKmh, c.profile.CarsList[i].Speed * 1.7f) << "five upgrades must stay under the ceiling";
  }
  EXPECT_TRUE(c.vehicles[0].cargoBed.has_value());
  EXPECT_TRUE(c.vehicles[4].trailer.has_value());
  const VehicleTemplate& first = c.vehicles[0];
  EXPECT_FLOAT_EQ(first.body.mass, 1500);
  EXPECT_FLOAT_EQ(first.wheels[1].position.x, 0.85f);
  EXPECT_TRUE(first.wheels[0].steer);
  EXPECT_FALSE(first.wheels[3].steer);
  EXPECT_FLOAT_EQ(first.drive.torqueCurve[1].speed, 0.6f);
  EXPECT_FLOAT_EQ(first.drive.steerLockMax, 38);
}

TEST(VehicleContentTest, EveryFaultOfATemplateIsNamedByItsPath) {
  struct Mutation {
    const char* pointer;
    nlohmann::json value;
    bool remove;
    const char* error;
  };
  const Mutation cases[] = {
      {"/vehicles/4", nullptr, true, "vehicles: expected one car template per car of profile.CarsList (5), found 4"},
      {"/vehicles/1/car", 3, false, "vehicles[1].car: expected 2 (one template per profile car, in car order)"},
      {"/vehicles/0/body/mass", 0, false, "vehicles[0].body.mass: expected a number from"},
      {"/vehicles/0/body/size", {1, 2}, false, "vehicles[0].body.size: expected 3 to 3 entries, found 2"},
      {"/vehicles/0/body/centerOfMass", {0, -3, 0}, false, "vehicles[0].body.centerOfMass: expected a point inside"},
      {"/vehicles/2/wheels/3", nullptr, true, "vehicles[2].wheels: expected 4 to 4 entries, found 3"},
      {"/vehicles/2/wheels/1/radius", -1, false, "vehicles[2].wheels[1].radius: expected a number from"},
      {"/vehicles/0/wheels/0/position", {0, 0, -3}, false, "vehicles[0].wheels: expected the front wheels ahead"},
      {"/vehicles/0/wheels/0/position", {2, -0.35, 1.45}, false, "vehicles[0].wheels: expected the left wheel"},
      {"/vehicles/3/drive/torqueCurve/1/0", 0, false, "vehicles[3].drive.torqueCurve[1][0]: expected speeds in ascending order"},
      {"/vehicles/3/drive/gears/2", 9, false, "vehicles[3].drive.gears[2]: expected gear ratios that fall"},
      {"/vehicles/3/drive/steerLock", {40, 20}, false, "vehicles[3].drive.steerLock: expected [smallest, largest]"},
      {"/vehicles/3/drive/rpm", {7000, 6000}, false, "vehicles[3].drive.rpm: expected [idle, maximum]"},
      {"/vehicles/3/boost/seconds", "long", false, "vehicles[3].boost.seconds: expected a number, found string"},
      {"/vehicles/4/trailer/mass", nullptr, true, "vehicles[4].trailer.mass: missing"},
      {"/vehicles/0/cargoBed/size", {0, 1, 1}, false, "vehicles[0].cargoBed.size[0]: expected a number from"},
  };
  for (const Mutation& m : cases) {
    SCOPED_TRACE(m.pointer);
    nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
    const nlohmann::json::json_pointer p(m.pointer);
    if (m.remove) {
      nlohmann::json& parent = doc[p.parent_pointer()];
      if (parent.is_array()) parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
      else parent.erase(p.back());
    } else {
      doc[p] = m.value;
    }
    const ContentResult r = LoadContent(doc.dump());
    EXPECT_FALSE(r.content);
    EXPECT_NE(Joined(r.errors).find(m.error), std::string::npos) << Joined(r.errors);
  }
}

TEST(VehicleContentTest, NoWheelThatSteersOrDrivesIsRefused) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  for (auto& w : doc["vehicles"][1]["wheels"]) w["steer"] = w["drive"] = false;
  const ContentResult r = LoadContent(doc.dump());
  const std::string all = Joined(r.errors);
  EXPECT_NE(all.find("vehicles[1].wheels: expected at least one wheel with \"steer\": true"), std::string::npos) << all;
  EXPECT_NE(all.find("vehicles[1].wheels: expected at least one wheel with \"drive\": true"), std::string::npos) << all;
}

}  // namespace
}  // namespace vg::test
