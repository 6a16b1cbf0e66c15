// The authored tracks: the built-in content reads cleanly with every level of the grid
// covered, and each kind of track fault is named by its JSON path in the same pass.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"
#include "content/TrackValidator.h"

namespace vg::test {
namespace {

TEST(TrackContentTest, BuiltInTracksCoverEveryLevelOfEveryEnvironment) {
  const ContentResult r = LoadContent(DefaultContentJson());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const TracksContent& t = r.content->tracks;
  ASSERT_EQ(t.environments.size(), 3u);
  for (std::int32_t env = 1; env <= 3; ++env) {
    const EnvironmentTracksContent* e = t.Resolve(env);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->environment, 1) << "environments 2 and 3 borrow environment 1's tracks";
    ASSERT_EQ(e->levels.size(), 15u);
  }
  const EnvironmentTracksContent& one = t.environments[0];
  bool survival = false;
  for (const LevelTrackContent& l : one.levels) {
    survival = survival || l.isSurvivalMission;
    EXPECT_FALSE(l.MissionInfo.empty());
    EXPECT_GE(l.track.segments.size(), 5u) << "level " << l.number;
  }
  EXPECT_TRUE(survival);
  EXPECT_FALSE(one.freeDrive.track.segments.empty());
  EXPECT_EQ(t.Resolve(0), nullptr);
  EXPECT_EQ(t.Resolve(4), nullptr);
}

TEST(TrackContentTest, JumpSpeedFollowsTheBallisticEstimate) {
  // Flat lip, 10 m over a 5 m drop: t = sqrt(2 * 5 / g), v = 10 / t.
  EXPECT_NEAR(JumpTakeOffSpeed(10, 5, 0), 10 / std::sqrt(2 * 5 / kGravity), 1e-3);
  // A rising lip clears the same gap slower than a flat one.
  EXPECT_LT(JumpTakeOffSpeed(12, 1, 8), JumpTakeOffSpeed(12, 1, 0));
  // A flat lip onto a higher landing is never cleared.
  EXPECT_TRUE(std::isinf(JumpTakeOffSpeed(10, -1, 0)));
}

TEST(TrackContentTest, EveryTrackFaultIsReportedByPathInOnePass) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  auto& level = doc["tracks"]["environments"][0]["levels"];
  auto& seg = level[1]["track"]["segments"];
  seg[1] = {{"straight", 0}};                          // non-positive length
  seg[2] = {{"curve", 90}, {"radius", -5}};            // non-positive radius
  seg[3]["width"] = 4;                                 // too narrow
  seg[4] = {{"ramp", 25}, {"rise", 3}};
  seg[5] = {{"gap", 120}, {"drop", 1}};                // too long for the fastest car
  seg[6] = {{"straight", 20}, {"coins", {{"every", 0}}}};  // a zero that is divided by
  seg[7] = {{"straight", 20}, {"radious", 3}};         // a misspelt option
  level[2]["goodType"] = 4;                            // outside the goods types
  level[3]["isPickUpLevel"] = true;
  level[3]["pickup"] = {{"at", 100000}};               // after the finish
  level[4]["isSurvivalMission"] = true;                // level 5 is not timed
  doc["levels"][0]["levels"][2]["time"] = 0;           // timed level 3 without a time
  doc["tracks"]["environments"][0]["freeDrive"]["track"]["segments"][0] = {{"gap", 10}, {"drop", 1}};
  const ContentResult r = LoadContent(doc.dump());
  ASSERT_FALSE(r.content);
  const std::string all = Joined(r.errors);
  const std::string l = "tracks.environments[0].levels";
  for (const std::string& want : std::vector<std::string>{
           l + "[1].track.segments[1].straight: expected a number above 0, found 0",
        l + "[1].track.segments[2].radius: expected a number above 0, found -5",
        l + "[1].track.segments[3].width: expected a width of at least 6 m",
        l + "[1].track.segments[5]: a jump of 120.0 m dropping 1.0 m needs",
        l + "[1].track.segments[6].coins.every: expected a number above 0, found 0",
        l + "[1].track.segments[7].radious: unknown key",
        l + "[2].goodType: expected a whole number from 0 to 3, found 4",
        l + "[3].pickup.at: expected the pickup before the finish",
        "levels[0].levels[4].isTimedMission: expected true: a survival level ends when its time runs out",
        "levels[0].levels[2].time: expected a number from 0.001",
        "tracks.environments[0].freeDrive.track.segments[0]: expected a straight, ramp or pad of at least 16 m first"})
    EXPECT_NE(all.find(want), std::string::npos) << "missing: " << want << "\nin:\n" << all;
}

TEST(TrackContentTest, GridAndTracksMustAgree) {
  nlohmann::json doc = nlohmann::json::parse(DefaultContentJson());
  doc["tracks"]["environments"][0]["levels"].erase(14);
  doc["tracks"]["environments"][2] = {{"environment", 3}, {"sameAs", 3}};
  const ContentResult r = LoadContent(doc.dump());
  ASSERT_FALSE(r.content);
  const std::string all = Joined(r.errors);
  EXPECT_NE(all.find("tracks.environments[0]: expected one track per level of levels[0] (15), found 14"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("tracks.environments[2].sameAs: expected an earlier environment"), std::string::npos) << all;
}

}  // namespace
}  // namespace vg::test
