// The car templates in the authored content: one per profile car in car order, read as
// written, and every fault named by its path.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

TEST(VehicleContentTest, EveryProfileCarHasItsTemplateInCarOrder) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const GameContent& c = *r.content;
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(c.vehicles.size(), c.profile.CarsList.size());
  for (std::size_t i = 0; i < c.vehicles.size(); ++i) {
    const VehicleTemplate& v = c.vehicles[i];
    // Car numbers start at 1 and list indexes at 0, so vehicles[0] is car 1.
    EXPECT_EQ(v.car, static_cast<int>(i) + 1);
    EXPECT_FALSE(v.name.empty());
    EXPECT_GT(v.wheelbase(), 0);
    // The template's ceiling must lie above 1.7 times the profile's speed: a car with a Speed of
    // 100 needs a maxSpeedKmh of more than 170.
    EXPECT_GT(v.drive.maxSpeedKmh, c.profile.CarsList[i].Speed * 1.7f) << "five upgrades must stay under the ceiling";
  }
  EXPECT_TRUE(c.vehicles[0].cargoBed.has_value());
  EXPECT_TRUE(c.vehicles[4].trailer.has_value());
  const VehicleTemplate& first = c.vehicles[0];
  EXPECT_FLOAT_EQ(first.body.mass, 1500);
  // The order of the wheels carries meaning: wheel 0 is the left one of the front pair and wheel 1
  // its partner on the positive x side.
  EXPECT_FLOAT_EQ(first.wheels[1].position.x, 0.85f);
  EXPECT_TRUE(first.wheels[0].steer);
  EXPECT_FALSE(first.wheels[3].steer);
  // In the JSON a curve point is an array with the speed first, which is why the fault table below
  // reaches it as torqueCurve/1/0.
  EXPECT_FLOAT_EQ(first.drive.torqueCurve[1].speed, 0.6f);
  EXPECT_FLOAT_EQ(first.drive.steerLockMax, 38);
}

TEST(VehicleContentTest, EveryFaultOfATemplateIsNamedByItsPath) {
  // The place to change is written as a JSON Pointer, /vehicles/1/car, while the loader reports
  // the same place as vehicles[1].car. When remove is true the value is ignored.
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
      // Has to be a reference, so that the erase below changes doc and not a copy.
      nlohmann::json& parent = doc[p.parent_pointer()];
      // An array erases by number and an object by key, so the last part of the pointer is
      // converted for arrays. For /vehicles/4 the parent is the vehicles list and element 4 goes,
      // which leaves the 4 templates that the message counts.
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

TEST(VehicleContentTest, ASuspensionTheStepCannotIntegrateIsRefusedWithTheLimitItBreaks) {
  // Car 1 weighs 1500 kg: 375 kg on each wheel, so the step holds springs to 527344 N/m
  // (5.97 Hz) and dampers to 9375 N*s/m.
  struct Case {
    const char* what;
    float mass, spring, damper;
    std::vector<std::string> errors;  // empty: accepted
  };
  // The accepted row sits just under the spring limit and exactly on the damper limit, so the
  // damper bound is inclusive. The hard damper's ratio is 20000 / (2 * sqrt(45000 * 375)) = 2.43.
  // The light car breaks both limits and must get both messages from one load.
  const std::vector<Case> cases = {
      {"the largest accepted", 1500, 527000, 9375, {}},
      {"a stiff spring (drifted 53 m at rest)", 1500, 1e7f, 4500,
       {"vehicles[0].wheels[0].spring: expected at most 527344 for a body of 1500 kg: a quarter of it on this "
        "wheel springs at 25.99 Hz, and the 0.02 s physics step integrates up to 5.97 Hz"}},
      {"a hard damper", 1500, 45000, 20000,
       {"vehicles[0].wheels[0].damper: expected at most 9375 for a body of 1500 kg: with a quarter of it on this "
        "wheel the damping ratio is 2.43, and the 0.02 s physics step damps up to 1.14 at this spring"}},
      {"a light car on stiff springs (launched to 28,868 m)", 50, 1e7f, 1e6f,
       {"vehicles[0].wheels[0].spring: expected at most 17578", "vehicles[0].wheels[0].damper: expected at most 313"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
    doc["vehicles"][0]["body"]["mass"] = c.mass;
    // All the wheels get the same values, so the errors looked for are those of wheel 0.
    for (auto& wheel : doc["vehicles"][0]["wheels"]) {
      wheel["spring"] = c.spring;
      wheel["damper"] = c.damper;
    }
    const ContentResult r = LoadContent(doc.dump());
    // An empty error list stands for acceptance, so this one line covers both outcomes.
    EXPECT_EQ(r.content.has_value(), c.errors.empty()) << Joined(r.errors);
    for (const std::string& e : c.errors) EXPECT_NE(Joined(r.errors).find(e), std::string::npos) << Joined(r.errors);
  }
  // A mass the reader refuses does not make every spring wrong as well.
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  doc["vehicles"][0]["body"]["mass"] = 1;
  // A quarter of 1 kg would cap the springs at about 352 N/m. Exactly one error means that the
  // suspension check is skipped once the mass itself is refused.
  EXPECT_EQ(LoadContent(doc.dump()).errors.size(), 1u);
}

// Ties the loader's arithmetic to the simulation: a suspension at the limits has to hold still in
// the running game too.
TEST(VehicleContentTest, ACarOnTheLargestAcceptedSuspensionStaysAtRest) {
  // Through the game: 20 s standing on the test pad, then full throttle for 5 s.
  TempDir dir;
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  for (auto& wheel : doc["vehicles"][0]["wheels"]) {
    wheel["spring"] = 527000;
    wheel["damper"] = 9375;
  }
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // game process opens it.
  std::ofstream(dir / "content.json") << doc.dump();
  // At rest the car may drift no more than 0.2 from z = -60. Under throttle it is meant to move,
  // so the last check looks at the height alone, which a suspension that throws the car up would
  // break.
  const HostRun r = RunHostScript(dir.path(), "--scene vehicle-lab --content " + (dir / "content.json"),
                                  "wait 20\n"
                                  "expect vehicle.kmh < 0.5\n"
                                  "expect vehicle.position[1] < 1.5\n"
                                  "expect vehicle.position[2] > -60.2\n"
                                  "expect vehicle.position[2] < -59.8\n"
                                  "hold throttle 1\n"
                                  "wait 5\n"
                                  "expect vehicle.position[1] < 1.5\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(VehicleContentTest, StatsPastTheirBoundAreRefused) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  doc["profile"]["CarsList"][0]["N2O"] = 100000;
  const ContentResult r = LoadContent(doc.dump());
  EXPECT_NE(Joined(r.errors).find("profile.CarsList[0].N2O: expected a number from 0.0 to 1000.0, found 100000"),
            std::string::npos)
      << Joined(r.errors);
}

TEST(VehicleContentTest, NoWheelThatSteersOrDrivesIsRefused) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  // Both flags are cleared in one document, so the two expectations below also show that the
  // loader goes on after the first fault. The path ends at the wheels list, because the fault
  // belongs to no single wheel.
  for (auto& w : doc["vehicles"][1]["wheels"]) w["steer"] = w["drive"] = false;
  const ContentResult r = LoadContent(doc.dump());
  const std::string all = Joined(r.errors);
  EXPECT_NE(all.find("vehicles[1].wheels: expected at least one wheel with \"steer\": true"), std::string::npos) << all;
  EXPECT_NE(all.find("vehicles[1].wheels: expected at least one wheel with \"drive\": true"), std::string::npos) << all;
}

}  // namespace
}  // namespace vg::test
