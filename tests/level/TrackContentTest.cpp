// The authored environments: the built-in files read cleanly with every level defined once,
// each kind of track fault is named by its file and JSON path in the same pass, and the
// files that game.json names are found beside it and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "content/TrackValidator.h"
#include "support/AuthoredContent.h"
#include "support/ContentErrors.h"
#include "support/ContentFiles.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Loads track content from JSON and checks either the values read or the text of the errors. The
// fault tests copy the authored document, damage chosen entries, dump it to text and load it
// again; a refused load leaves the content empty, and its errors are joined into one string that
// is searched for expected fragments. Tests of file handling first write the document to a
// temporary folder, because paths in errors depend on which file holds the fault. The jump
// estimate is called directly, without a document.
TEST(TrackContentTest, BuiltInEnvironmentsDefineEveryLevelOfTheGrid) {
  const ContentResult r = LoadBuiltInContent();
  // An assertion that stops the test, since the lines below dereference the content; the joined
  // errors show why loading failed.
  ASSERT_TRUE(r.content) << Joined(r.errors);
  ASSERT_EQ(r.content->environments.size(), 3u);
  for (const EnvironmentDefinition& env : r.content->environments) {
    SCOPED_TRACE("environment " + std::to_string(env.environment));
    ASSERT_EQ(env.levels.size(), 15u);
    // Collects over the whole level list, so one survival mission anywhere in the environment is
    // enough.
    bool survival = false;
    for (const LevelDefinition& l : env.levels) {
      survival = survival || l.isSurvivalMission;
      EXPECT_FALSE(l.MissionInfo.empty());
      EXPECT_GT(l.time, 0);
      EXPECT_GE(l.track.segments.size(), 5u) << "level " << l.number;
    }
    EXPECT_TRUE(survival);
    EXPECT_FALSE(env.freeDrive.track.segments.empty());
  }
  // The lookup goes by environment number, which starts at 1, while the vector is indexed from 0.
  // With three environments, 0 and 4 are the nearest numbers outside the range.
  EXPECT_EQ(r.content->Environment(0), nullptr);
  EXPECT_EQ(r.content->Environment(4), nullptr);
  // The one-document form of the same content reads to the same values.
  const ContentResult inlined = LoadContent(DefaultContentJson());
  ASSERT_TRUE(inlined.content) << Joined(inlined.errors);
  // One sample, the last level of the last environment, stands for the comparison.
  EXPECT_EQ(inlined.content->environments[2].levels[14].time, r.content->environments[2].levels[14].time);
}

TEST(TrackContentTest, AMalformedLookIsRefusedByItsPath) {
  using nlohmann::json;
  const struct {
    // The JSON library turns a braced list of pairs that each start with a string into an object,
    // so {{"sky", "#12345"}} is an object with one key, not an array.
    json look;
    std::string error;  // after "environments[0].look."
  } cases[] = {
      {{{"sky", "#12345"}}, "sky: expected a colour \"#rrggbb\", found \"#12345\""},
      {{{"ground", "red"}}, "ground: expected a colour \"#rrggbb\", found \"red\""},
      {{{"water", "#12345g"}}, "water: expected a colour \"#rrggbb\""},
      {{{"water", 255}}, "water: expected a string, found number"},
      {{{"snow", "yes"}}, "snow: expected true or false"},
      {{{"fog", true}}, "fog: unknown key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.look.dump());
    // A fresh copy for each case, so that an earlier bad look cannot cause the error being
    // searched for.
    json doc = AuthoredContentJson();
    doc["environments"][0]["look"] = c.look;
    const ContentResult r = LoadContent(doc.dump());
    EXPECT_FALSE(r.content);
    // Searches for a fragment, so an expected text may stop early, as the "water" colour case does
    // before its "found" part.
    EXPECT_NE(Joined(r.errors).find("environments[0].look." + c.error), std::string::npos) << Joined(r.errors);
  }
  // A well-formed look is read as written; an absent one keeps the defaults.
  json doc = AuthoredContentJson();
  // Mixed-case digits check that the colour is read regardless of case; "ground" and "water" are
  // left out on purpose to see what an absent key gives.
  doc["environments"][0]["look"] = {{"sky", "#A0b1C2"}, {"snow", true}};
  const ContentResult r = LoadContent(doc.dump());
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const EnvironmentLook& look = r.content->environments[0].look;
  EXPECT_EQ(look.sky, 0xa0b1c2u);
  EXPECT_FALSE(look.ground);
  EXPECT_TRUE(look.snow);
  // Snow set on the first environment must not carry over to the second.
  EXPECT_FALSE(r.content->environments[1].look.snow);
}

// The arguments are the gap's length, its drop and the lip. With g near 9.81, the first case takes
// about 1.01 s to fall and so needs about 9.9 m/s. A drop of -1 means a landing 1 m higher;
// infinity then exceeds every finite car speed, so a plain comparison is enough to refuse the
// jump.
TEST(TrackContentTest, JumpSpeedFollowsTheBallisticEstimate) {
  // Flat lip, 10 m over a 5 m drop: t = sqrt(2 * 5 / g), v = 10 / t.
  EXPECT_NEAR(JumpTakeOffSpeed(10, 5, 0), 10 / std::sqrt(2 * 5 / kGravity), 1e-3);
  // A rising lip clears the same gap slower than a flat one.
  EXPECT_LT(JumpTakeOffSpeed(12, 1, 8), JumpTakeOffSpeed(12, 1, 0));
  // A flat lip onto a higher landing is never cleared.
  EXPECT_TRUE(std::isinf(JumpTakeOffSpeed(10, -1, 0)));
}

TEST(TrackContentTest, EveryTrackFaultIsReportedByFileAndPathInOnePass) {
  nlohmann::json doc = AuthoredContentJson();
  // This is the whole array, indexed from 0 like the paths in the errors: level[4] is level 5.
  // Both references point into doc, so the edits below change the document that is loaded.
  auto& level = doc["environments"][0]["levels"];
  auto& seg = level[1]["track"]["segments"];
  seg[1] = {{"straight", 0}};                          // non-positive length
  seg[2] = {{"curve", 90}, {"radius", -5}};            // non-positive radius
  seg[3]["width"] = 4;                                 // too narrow
  // Valid in itself, so it has no entry in the fault list: 3 m over 25 m is about 7 degrees, below
  // the 15 allowed. It is the run-up to the gap after it.
  seg[4] = {{"ramp", 25}, {"rise", 3}};
  seg[5] = {{"gap", 120}, {"drop", 1}};                // too long for the fastest car
  seg[6] = {{"straight", 20}, {"coins", {{"every", 0}}}};  // a zero that is divided by
  seg[7] = {{"straight", 20}, {"radious", 3}};         // a misspelt option
  level[2]["goodType"] = 4;                            // outside the goods types
  level[3]["isPickUpLevel"] = true;
  level[3]["pickup"] = {{"at", 100000}};               // after the finish
  level[4]["isSurvivalMission"] = true;                // level 5 is not timed
  level[5]["pickup"] = {{"at", 10}};                   // where the car stands at the start
  level[6]["pickup"] = {{"at", 100}};                  // in a bend: no place to park
  // This level already has a bad goodType. Both errors are expected, so the first fault in a level
  // must not end its checks.
  level[2]["time"] = 0;                                // timed level 3 without a time
  doc["environments"][0]["freeDrive"]["track"]["segments"][0] = {{"gap", 10}, {"drop", 1}};
  // The paths leave out the environment so that one list serves both ways of loading. Order does
  // not matter, as each entry is searched for separately.
  const std::vector<std::string> faults = {
      "levels[1].track.segments[1].straight: expected a number above 0, found 0",
      "levels[1].track.segments[2].radius: expected a number above 0, found -5",
      "levels[1].track.segments[3].width: expected a width of at least 6 m",
      "levels[1].track.segments[5]: a jump of 120.0 m dropping 1.0 m needs",
      "levels[1].track.segments[6].coins.every: expected a number above 0, found 0",
      "levels[1].track.segments[7].radious: unknown key",
      "levels[2].goodType: expected a whole number from 0 to 3, found 4",
      "levels[3].pickup.at: expected the pickup before the finish",
      "levels[5].pickup.at: expected the pickup at least 20.0 m from the start, found 10.0 m",
      "levels[6].pickup.at: expected the pickup's 12.0 m zone on one straight or pad, found it on a curve",
      "levels[4].isTimedMission: expected true: a survival level ends when its time runs out",
      "levels[2].time: expected a number from 0.001",
      "freeDrive.track.segments[0]: expected a straight, ramp or pad of at least 16 m first"};

  // Written in game.json, a fault is named by its path there; in an environment file, by the
  // file's name and the path inside it.
  TempDir dir;
  // The same document is loaded twice, split into files here and as one text below. The temporary
  // folder must still exist while this load reads it.
  const ContentResult inFile = LoadContentFile(WriteContentFiles(dir.path(), doc));
  const ContentResult inPlace = LoadContent(doc.dump());
  // Only the prefix differs: "environments[0].levels[2].time" in one text becomes
  // "environments/env1.json: levels[2].time" in the file.
  for (const auto& [r, prefix] : {std::pair{&inPlace, "environments[0]."}, {&inFile, "environments/env1.json: "}}) {
    ASSERT_FALSE(r->content);
    const std::string all = Joined(r->errors);
    for (const std::string& fault : faults)
      EXPECT_NE(all.find(prefix + fault), std::string::npos) << "missing: " << prefix << fault << "\nin:\n" << all;
  }
}

TEST(TrackContentTest, TracksThatCannotBeDrivenOrCostTooMuchAreRefusedWithTheReason) {
  using nlohmann::json;
  // A sound opening, longer than the 16 m a first segment needs, so the fault comes from what
  // follows. It takes index 0, which is why the errors name segments[1].
  const json start = {{"straight", 80}, {"cp", "start"}};
  // Places hurdles 1 m apart from 0. Sixty fit on a 100 m straight and stay under the limit of
  // 100; two such straights make 120, which shows the limit counts the whole track.
  const auto hurdles = [](int n) {
    json list = json::array();
    for (int i = 0; i < n; ++i) list.push_back({{"at", i}, {"lane", 0}});
    return list;
  };
  const struct {
    const char* name;
    // Some figures follow from the segments. The U-turn track is 80 + 26π + 60, about 221.7 m,
    // less the 8 m to the start marker: 213.7 m. Coins every 3 m over 2000 m make about 667.
    // Eleven straights of 2000 m plus the first 80 m make 22.1 km. A radius of 30 passes the 25 m
    // minimum but not a deck 40 m wide.
    json segments;
    std::string error;  // after "environments[0].levels[0].track."
  } cases[] = {
      {"a pad narrower than a deck", {start, {{"pad", {1, 40}}}}, "segments[1].pad[0]: expected a pad at least 6 m wide"},
      {"a radius of almost nothing", {start, {{"curve", 90}, {"radius", 1e-9}}, {{"straight", 40}}},
       "segments[1].radius: expected a radius of at least 25.0 m and at least the deck's width (12.0 m), found 1e-09"},
      {"a radius below the deck's width", {start, {{"curve", 90}, {"radius", 30}, {"width", 40}}, {{"straight", 40}}},
       "segments[1].radius: expected a radius of at least 25.0 m and at least the deck's width (40.0 m)"},
      {"a 45 degree ramp", {start, {{"ramp", 20}, {"rise", 20}}, {{"straight", 40}}},
       "segments[1].rise: expected a slope of at most 15.0 degrees (a car must climb it from rest), found 45.0"},
      {"a full circle back over its own start", {start, {{"curve", 360}, {"radius", 30}}, {{"straight", 40}}},
       "segments: segments[1] runs into segments[0]: their decks meet"},
      {"a U-turn whose finish lies beside the start",
       {start, {{"curve", 180}, {"radius", 26}}, {{"straight", 60}}},
       "segments: the finish lies 53.2 m from the start marker in a straight line but 213.7 m along the track"},
      {"coins a micrometre apart", {start, {{"straight", 40}, {"coins", {{"every", 1e-6}}}}},
       "segments[1].coins.every: expected a spacing of at least 3 m (a coin is picked up 1.5 m around it), found 1e-06"},
      // Found by fuzzing: the spacing check once read a spacing that was not there.
      {"coins without a spacing", {start, {{"straight", 40}, {"coins", {{"lane", 0}}}}},
       "segments[1].coins.every: missing"},
      {"coins spaced by a word", {start, {{"straight", 40}, {"coins", {{"every", "wide"}}}}},
       "segments[1].coins.every: expected a number, found string"},
      {"a coin every 3 m for 2 km", {start, {{"straight", 2000}, {"coins", {{"every", 3}}}}},
       "segments: expected at most 500 coins on a track, found about 667"},
      {"a track far longer than the ground is wide", {start, {{"straight", 2000}}, {{"straight", 2000}},
        {{"straight", 2000}}, {{"straight", 2000}}, {{"straight", 2000}}, {{"straight", 2000}}, {{"straight", 2000}},
        {{"straight", 2000}}, {{"straight", 2000}}, {{"straight", 2000}}, {{"straight", 2000}}},
       "segments: expected a track of at most 20.0 km, found 22.1 km"},
      {"hurdles by the hundred", {start, {{"straight", 100}, {"hurdles", hurdles(60)}}, {{"straight", 100}, {"hurdles", hurdles(60)}}},
       "segments: expected at most 100 hurdles on a track, found 120"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json doc = AuthoredContentJson();
    // Replaces the whole list, so no authored segment remains to add faults or shift the indices.
    doc["environments"][0]["levels"][0]["track"]["segments"] = c.segments;
    const ContentResult r = LoadContent(doc.dump());
    EXPECT_FALSE(r.content);
    EXPECT_NE(Joined(r.errors).find("environments[0].levels[0].track." + c.error), std::string::npos) << Joined(r.errors);
  }
}

TEST(TrackContentTest, EnvironmentFilesAreFoundBesideGameJsonAndNowhereElse) {
  TempDir dir;
  const std::string game = WriteContentFiles(dir.path(), AuthoredContentJson());
  // Proves the untouched files load, so a later refusal comes from the changed entry.
  ASSERT_TRUE(LoadContentFile(game).content) << Joined(LoadContentFile(game).errors);
  // A directory with a file-like name, so the entry passes the name rules and reaches the check
  // for directories.
  std::filesystem::create_directory(dir / "folder.json");
  // The stream is a temporary, closed at the end of the statement, so the cut-off text is on disk
  // before any load.
  std::ofstream(dir / "environments/broken.json") << "{\"environment\": 2, ";
  // Read back from disk because the written game.json lists environment files by name, unlike the
  // document it was made from.
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(game));
  // Each entry takes the second place, where environment 2 is expected; env3.json therefore exists
  // and parses but has the wrong number.
  const std::pair<nlohmann::json, std::string> cases[] = {
      {"environments/none.json", "environments[1]: cannot read " + (dir / "environments/none.json")},
      {"../outside.json", "environments[1]: expected a file name relative to game.json, inside its folder"},
      {"/etc/hostname", "environments[1]: expected a file name relative to game.json"},
      {"environments//env2.json", "environments[1]: expected a file name relative to game.json"},
      {"folder.json", "environments[1]: " + (dir / "folder.json") + " is a directory, not a file"},
      {"environments/broken.json", "environments/broken.json: (top): not valid JSON"},
      {"environments/env3.json", "environments/env3.json: environment: expected 2 (environments are numbered"},
      {7, "environments[1]: expected an object, found number"},
  };
  for (const auto& [entry, error] : cases) {
    SCOPED_TRACE(entry.dump());
    // Every case overwrites this same slot, so doc can be reused without restoring it.
    doc["environments"][1] = entry;
    // Opening the file truncates it and the temporary stream closes here, so the load below sees
    // the complete new text.
    std::ofstream(game) << doc.dump();
    const ContentResult r = LoadContentFile(game);
    EXPECT_FALSE(r.content);
    const std::string all = Joined(r.errors);
    EXPECT_NE(all.find(error), std::string::npos) << all;
    // The environment after it keeps its number.
    EXPECT_EQ(all.find("environments/env3.json: environment: expected 3"), std::string::npos) << all;
  }
}

}  // namespace
}  // namespace vg::test
