// The authored content: the built-in file holds the game's values, every bad or missing
// field is named by its path, sections added later are tolerated, and the binary refuses
// to start on bad content with exit code 2.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"
#include "support/ContentErrors.h"
#include "profile/CodecCases.h"
#include "support/AuthoredContent.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

// Feeds edited copies of the built-in JSON document, and raw text no editor would save, to the
// content loader, then passes bad and good files to the host program. DefaultDoc parses a new tree
// on each call, so an edit made for one case cannot reach another. An edited tree is turned back
// into text with dump(), because the loader and the host both read text. Refusal shows as an empty
// content plus a fragment found in the joined errors; the host tests add the exit code, the
// printed output and the files left on disk.
nlohmann::json DefaultDoc() { return nlohmann::json::parse(DefaultContentJson()); }

TEST(ContentTest, BuiltInContentHoldsTheAuthoredDefaults) {
  const ContentResult r = LoadContent(DefaultContentJson());
  // The next line dereferences the content, so a refused document must end the test here, with its
  // errors printed.
  ASSERT_TRUE(r.content) << Joined(r.errors);
  const GameContent& c = *r.content;
  // The authored profile is the codec fixture's default profile, the one table of cars the
  // tests share (it must match the .NET harness's cases, which wrote the fixture files).
  EXPECT_EQ(AuthoredProfile(c.profile), codec_cases::defaultProfile());
  // The comparison above would still pass if the fixture and the built-in file changed together;
  // these literals would not.
  EXPECT_EQ(c.profile.PlayerGold, 500);
  EXPECT_EQ(c.profile.PlayerCash, 2000);
  // The size is asserted before entries 1 and 2 are read, since indexing a vector past its end is
  // undefined.
  ASSERT_EQ(c.profile.envioronmentList.size(), 3u);
  EXPECT_EQ(c.profile.envioronmentList[1].UnlockPrice, 2500);
  EXPECT_TRUE(c.profile.envioronmentList[2].isLocked);
  EXPECT_FALSE(c.profile.envioronmentList[0].isLocked);
  ASSERT_EQ(c.promotions.size(), 3u);
  EXPECT_EQ(c.promotions[1].gameLink, "https://play.google.com/store/apps/details?id=com.korvanta.offroadtruck");
  EXPECT_EQ(c.links.storePage, "https://play.google.com/store/apps/details?id=com.korvanta.vertigrade");
  EXPECT_EQ(c.links.developerPage, "https://play.google.com/store/apps/dev?id=7261873405119462331");
  EXPECT_EQ(c.links.facebookPage, "https://www.facebook.com/korvantagames");
  EXPECT_EQ(c.links.youtubeChannel, "https://www.youtube.com/@korvantagames?sub_confirmation=1");
  EXPECT_EQ(c.links.appPageAddress, "https://play.google.com/store/apps/details?id=");
  EXPECT_EQ(c.rewards.congratsReward, 50);
  EXPECT_EQ(c.garage.variant, "main");
  EXPECT_EQ(c.garage.MAX_SPEED, 220.0f);
  EXPECT_EQ(c.garage.MAX_ACC, 50.0f);
  ASSERT_EQ(c.environments.size(), 3u);
  for (const EnvironmentDefinition& e : c.environments) EXPECT_EQ(e.levels.size(), 15u);
  EXPECT_TRUE(c.ads.is_object());
}

// One edit of the default document and the error it must cause. With remove set the value is
// ignored; otherwise it replaces whatever the pointer names, even with another type.
struct Mutation {
  // Pointers and error paths count list entries from 0 alike: /profile/CarsList/2/Speed is
  // reported as profile.CarsList[2].Speed.
  const char* pointer;  // JSON pointer of the value to change
  nlohmann::json value; // the new value; null with `remove` set deletes it
  bool remove;
  // Searched for as a substring, so a case may leave out the end of a message.
  const char* error;    // expected in the error list
};

TEST(ContentTest, EveryBadOrMissingFieldIsNamedByItsPath) {
  // Some values are wrong only in context. 3000000000 fits an unsigned 32-bit number but passes
  // the int maximum, and 1.5 is a number but not a whole one. IDs count from 1 while indexes count
  // from 0, so the car at index 1 must have ID 2. Deleting /environments/2 leaves a valid array of
  // two entries, which is wrong only against the three environments of the profile.
  const Mutation cases[] = {
      {"/profile/PlayerGold", nullptr, true, "profile.PlayerGold: missing"},
      {"/profile/PlayerCash", -1, false, "profile.PlayerCash: expected a whole number from 0 to 2147483647, found -1"},
      {"/profile/PlayerGold", 3000000000u, false, "profile.PlayerGold: expected a whole number from 0 to 2147483647"},
      {"/profile/CarsList/2/Speed", "fast", false, "profile.CarsList[2].Speed: expected a number, found string"},
      {"/profile/CarsList/1/ID", 5, false, "profile.CarsList[1].ID: expected 2 (cars are numbered in order from 1)"},
      {"/profile/CarsList/0/isLocked", 0, false, "profile.CarsList[0].isLocked: expected true or false, found number"},
      {"/profile/CarsList/4/N2O", nullptr, true, "profile.CarsList[4].N2O: missing"},
      {"/profile/CarsList", nlohmann::json::array(), false, "profile.CarsList: expected 1 to 1000 entries, found 0"},
      {"/profile/envioronmentList/1", 7, false, "profile.envioronmentList[1]: expected an object, found number"},
      {"/promotions/0/gameLink", "javascript:alert(1)", false, "promotions[0].gameLink: expected an http, https or market link"},
      {"/links/facebookPage", "https://www.facebook.com/korvanta games", false, "links.facebookPage: expected an http"},
      {"/links/storePage", "", false, "links.storePage: expected a string of 1 to 2048 bytes, found 0"},
      {"/links", nullptr, true, "links: missing"},
      {"/promoGames/2/RectangleIcon", 5, false, "promoGames[2].RectangleIcon: expected a string, found number"},
      {"/rewards/congratsReward", 1.5, false, "rewards.congratsReward: expected a whole number, found number"},
      {"/garage/variant", "sport", false, "garage.variant: expected one of \"main\", \"offroad\", found \"sport\""},
      {"/garage/MAX_SPEED", 0, false, "garage.MAX_SPEED: expected a number from"},
      {"/environments/1/levels/3/time", -5, false, "environments[1].levels[3].time: expected a number from"},
      {"/environments/0/levels/2/number", 9, false,
       "environments[0].levels[2].number: expected 3 (levels are numbered in order"},
      {"/environments/2", nullptr, true,
       "environments: expected one entry per environment of profile.envioronmentList (3), found 2"},
      {"/environments/1/environment", 3, false,
       "environments[1].environment: expected 2 (environments are numbered in order from 1)"},
      {"/ads", nlohmann::json::array(), false, "ads: expected an object, found array"},
  };
  for (const Mutation& m : cases) {
    SCOPED_TRACE(m.pointer);
    // A new document for each case keeps the faults of earlier cases out of this one's errors.
    nlohmann::json doc = DefaultDoc();
    const nlohmann::json::json_pointer p(m.pointer);
    if (m.remove) {
      // Erasing works on a container, by key or by index, so the edit goes through the parent. For
      // /environments/2 the parent is the environments array and the last token is "2". The
      // reference matters: a copy would leave doc unchanged.
      nlohmann::json& parent = doc[p.parent_pointer()];
      // The token is text, and nlohmann throws when an array is asked to erase a string key, so it
      // is converted to an index first.
      if (parent.is_array()) parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
      else parent.erase(p.back());
    } else {
      doc[p] = m.value;
    }
    const ContentResult r = LoadContent(doc.dump());
    // Naming the fault is not enough: no content may be handed out beside the errors.
    EXPECT_FALSE(r.content);
    EXPECT_NE(Joined(r.errors).find(m.error), std::string::npos) << Joined(r.errors);
  }
}

TEST(ContentTest, EachBoundAcceptsItselfAndRefusesWhatLiesPastIt) {
  // Bounds are floats: written as the same decimal, a bound must read as inside (0.1 as a
  // double lies below 0.1f), and the error shows it as written.
  const struct {
    const char* pointer;
    // Both values try the lower end of a range: bound is the smallest value accepted, and past
    // lies just below it, as 0.0999 does for a radius that starts at 0.1.
    double bound, past;
    const char* error;
  } cases[] = {
      {"/vehicles/0/wheels/0/radius", 0.1, 0.0999, "vehicles[0].wheels[0].radius: expected a number from 0.1 to 3.0, found 0.0999"},
      {"/vehicles/0/body/size/0", 0.3, 0.29, "vehicles[0].body.size[0]: expected a number from 0.3 to 30.0"},
      {"/environments/0/levels/0/time", 0.001, 0.0009, "environments[0].levels[0].time: expected a number from 0.001 to"},
      {"/garage/MAX_SPEED", 0.001, 0.0, "garage.MAX_SPEED: expected a number from 0.001 to"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json doc = DefaultDoc();
    doc[nlohmann::json::json_pointer(c.pointer)] = c.bound;
    const ContentResult at = LoadContent(doc.dump());
    // The whole document must load, so the value at the bound may not upset any other check
    // either.
    EXPECT_TRUE(at.content) << Joined(at.errors);
    // Overwrites the accepted value in the same document, so the refusal can come only from the
    // step below the bound.
    doc[nlohmann::json::json_pointer(c.pointer)] = c.past;
    EXPECT_NE(Joined(LoadContent(doc.dump()).errors).find(c.error), std::string::npos)
        << Joined(LoadContent(doc.dump()).errors);
  }
}

TEST(ContentTest, AllFaultsAreReportedInOnePass) {
  nlohmann::json doc = DefaultDoc();
  doc["profile"]["CarsList"][3]["UpgradePrice"] = "cheap";
  doc["links"].erase("youtubeChannel");
  // nlohmann converts true to 1 when asked for an int, so this fault is seen only if the type is
  // checked before the value is read.
  doc["rewards"]["levelUpReward"] = true;
  const ContentResult r = LoadContent(doc.dump());
  // The exact count also catches a single fault that is reported twice, or one that sets off
  // errors elsewhere.
  EXPECT_EQ(r.errors.size(), 3u) << Joined(r.errors);
  // Message() puts "content: " before the path, the same form the host tests look for in the
  // program's output.
  EXPECT_NE(r.Message().find("content: profile.CarsList[3].UpgradePrice"), std::string::npos);
  EXPECT_NE(r.Message().find("content: links.youtubeChannel: missing"), std::string::npos);
  EXPECT_NE(r.Message().find("content: rewards.levelUpReward"), std::string::npos);
}

TEST(ContentTest, DocumentsThatAreNotContentAreRefusedWithoutACrash) {
  // Builds the nested input and the long paths expected for it, so that both are written as a
  // count.
  const auto repeat = [](const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::pair<std::string, std::string> cases[] = {
      {"", "(top): not valid JSON"},
      {"{\"profile\": ", "(top): not valid JSON"},
      {"[1, 2]", "(top): expected an object, found array"},
      {"\"text\"", "(top): expected an object, found string"},
      {std::string(kMaxContentBytes + 1, ' '), "larger than"},
      // Deep nesting is refused while parsing, at the first value too deep, named by its path:
      // copying a well-formed deep value once recursed once per level and ran out of stack.
      {std::string(200000, '['), repeat("[0]", 32) + ": nested deeper than 32 levels"},
      {"{\"ads\":{\"a\":" + std::string(200000, '[') + std::string(200000, ']') + "}}",
       "ads.a" + repeat("[0]", 30) + ": nested deeper than 32 levels"},
      {"{\"x\":[1,{\"k\":" + repeat("{\"k\":", 100), "x[1]" + repeat(".k", 30) + ": nested deeper than 32 levels"},
      // A key given twice once kept its last value silently; both places are named.
      {"{\"profile\": {\"PlayerGold\": 1,\n \"PlayerGold\": 2}}",
       "profile.PlayerGold: the key \"PlayerGold\" is given twice in one object (lines 1 and 2)"},
      {"{\"links\": [{}, {\"a\": 1, \"\\u0061\": 2}]}", "links[1].a: the key \"a\" is given twice"},
      // Small containers by the megabyte are refused at a bound, in one pass.
      {"[" + repeat("{},", 1000000) + "{}]", "(top): more than 200000 arrays and objects"},
  };
  for (const auto& [text, error] : cases) {
    // Some inputs run to hundreds of thousands of characters, so the trace shows only the first
    // 20.
    SCOPED_TRACE(text.substr(0, 20));
    const ContentResult r = LoadContent(text);
    EXPECT_FALSE(r.content);
    EXPECT_NE(Joined(r.errors).find(error), std::string::npos) << Joined(r.errors);
  }
}

TEST(ContentTest, SectionsAndFieldsAddedLaterAreTolerated) {
  nlohmann::json doc = DefaultDoc();
  // Nested exactly as deep as allowed: the document, the section and 30 arrays.
  nlohmann::json deepest = nlohmann::json::array();
  // The array made above is level 3, and each turn wraps it once more. With the limit of 32 the
  // loop runs 29 times, which gives 30 arrays with the innermost at level 32.
  for (std::size_t depth = 3; depth < kMaxContentDepth; ++depth) deepest = nlohmann::json::array({deepest});
  doc["futureSection"] = {{"anything", 1}, {"deep", deepest}};
  // Unknown fields must also be accepted inside known objects, here a car and a level, not only as
  // whole sections.
  doc["profile"]["CarsList"][0]["paint"] = "red";
  doc["environments"][0]["levels"][0]["MissionInfo"] = "Reach the flag";
  doc.erase("ads");  // the ads object is optional
  const ContentResult r = LoadContent(doc.dump());
  EXPECT_TRUE(r.content) << Joined(r.errors);

  // One more wrapping puts the innermost array at level 33. The document was accepted a moment
  // ago, so this shows that the depth limit holds inside unknown sections too.
  doc["futureSection"]["deep"] = nlohmann::json::array({deepest});
  EXPECT_NE(Joined(LoadContent(doc.dump()).errors).find("futureSection.deep[0][0]"), std::string::npos);
}


TEST(ContentHostTest, BadContentStopsTheGameWithExitCodeTwoAndThePath) {
  TempDir dir;
  nlohmann::json doc = DefaultDoc();
  doc["profile"]["CarsList"][2]["Speed"] = "fast";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the host opens it.
  std::ofstream(dir / "bad.json") << doc.dump();
  // The state command would print the scene if the game ran, which gives the check for "scene"
  // below its meaning.
  const HostRun bad = RunHostScript(dir.path(), "--content " + (dir / "bad.json"), "state\n");
  EXPECT_EQ(bad.exitCode, 2) << bad.output;
  EXPECT_NE(bad.output.find("content: profile.CarsList[2].Speed: expected a number, found string"), std::string::npos)
      << bad.output;
  EXPECT_EQ(bad.output.find("\"scene\""), std::string::npos) << "the game must not start";
  // A refused start must not leave a save file behind either.
  EXPECT_FALSE(FileExists(dir / "data/GameState.Gd"));

  const HostRun missing = RunHostScript(dir.path(), "--content " + (dir / "none.json"), "state\n");
  EXPECT_EQ(missing.exitCode, 2) << missing.output;
  EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;

  // Content that once crashed the game, misled, or wrote raw bytes to the terminal.
  std::ofstream(dir / "deep.json") << "{\"ads\":{\"x\":" + std::string(200000, '[') + std::string(200000, ']') + "}}";
  doc = DefaultDoc();
  doc["garage"]["variant"] = "sport\u009b2J\u001b]0;x";
  std::ofstream(dir / "bytes.json") << doc.dump();
  std::filesystem::create_directory(dir / "folder");
  const std::pair<std::string, std::string> cases[] = {
      {"deep.json", "content: ads.x[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]"
                    "[0][0][0][0]: nested deeper than 32 levels"},  // 30 arrays under "ads.x"
      {"bytes.json", "content: garage.variant: expected one of \"main\", \"offroad\", found \"sport\\u009b2J\\u001b]0;x\""},
      {"folder", "content: (file): " + (dir / "folder") + " is a directory, not a file"},
  };
  for (const auto& [file, message] : cases) {
    SCOPED_TRACE(file);
    const HostRun r = RunHostScript(dir.path(), "--content " + (dir / file), "state\n");
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("\xc2\x9b"), std::string::npos) << "a raw C1 control reached the terminal";
    // This is the JSON parser's wording for text that stops early, which would mislead here: none
    // of these three inputs is a file cut short.
    EXPECT_EQ(r.output.find("unexpected end of input"), std::string::npos) << r.output;
  }
}

TEST(ContentHostTest, ContentFromAFileReplacesTheBuiltInValues) {
  TempDir dir;
  nlohmann::json doc = DefaultDoc();
  // The rest of the document stays complete, since a file with only the changed fields would be
  // refused for the missing ones.
  doc["profile"]["PlayerGold"] = 777;
  doc["links"]["storePage"] = "https://example.org/vertigrade";
  std::ofstream(dir / "mine.json") << doc.dump();
  // The two values are checked where the game uses them, one as menu text and one as a static
  // field. A failed expect gives a nonzero exit code.
  const HostRun r = RunHostScript(dir.path(), "--content " + (dir / "mine.json"),
                              "expect texts.Canvas/MainMenu/GoldText == \"777\"\n"
                              "expect statics.MConstants.RATE_US == \"https://example.org/vertigrade\"\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
}  // namespace vg::test
