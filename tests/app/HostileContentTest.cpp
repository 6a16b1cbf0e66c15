// Hostile content through the binary: each case either stops the game at start-up with exit
// code 2 and an error naming the file and path of the fault, or plays a second of level 1
// soundly, and every case does so within a bounded time and memory. The cases are the faults
// that once crashed, hung, exhausted memory, took minutes or let a car fall through the
// world, and more in the same vein.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/AuthoredContent.h"
#include "support/ContentFiles.h"
#include "support/HostProcess.h"
#include "support/TempDir.h"

namespace vg::test {
namespace {

using nlohmann::json;

// Generous for a start-up under the sanitizers; what once hung or took minutes fails it.
constexpr int kSecondsPerCase = 60;
// In KiB, the unit in which Linux reports ru_maxrss: 1536 * 1024 KiB is 1.5 GiB.
constexpr long kMaxResidentKiB = 1536 * 1024;

// Returns a reference into the document, so assigning through it edits the case's content in
// place. Indexing a mutable json value creates missing keys instead of failing, so a misspelt key
// would add data rather than stop the test.
json& Level1(json& doc) { return doc["environments"][0]["levels"][0]; }
json& Segments1(json& doc) { return Level1(doc)["track"]["segments"]; }

std::string Repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  // More than a label: the loop below matches the start of some names to apply edits to the
  // written files, so renaming such a case drops its edit.
  const char* name;
  // May be null when the fault is made in the written text instead.
  std::function<void(json&)> edit;  // on the whole content, written as the game's files
  std::string error;                // expected on exit code 2; empty: a sound run (exit code 0)
  std::string raw = {};             // instead of the edited files: game.json's whole text
};

// RUSAGE_CHILDREN gives the largest peak among the children already waited for, not a sum and not
// the latest one. The value never falls from one case to the next.
long PeakChildKiB() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss;
}

// Each case goes through the same steps: copy the authored content, edit it as JSON, write it as
// files, alter the text where JSON values can't express the fault, then run the host. An empty
// error means the run must succeed.
TEST(HostileContentTest, EachCaseIsRefusedByPathOrPlaysSoundlyInBoundedTimeAndMemory) {
  // Two-element lists that begin with a string become key and value, so this is one segment
  // object. Cases that replace the whole track put it first, so that the fault under test is the
  // one reported.
  const json start = {{"straight", 80}, {"cp", "start"}};
  const Case cases[] = {
      {"an environment borrowing one out of range (once SIGSEGV)",
       [](json& d) { d["environments"][0] = {{"environment", 5}, {"sameAs", 3}}; },
       "content: environments/env1.json: sameAs: unknown key"},
      {"the old two-list layout", [](json& d) { d.erase("environments"); d["tracks"] = json::object(); },
       "content: environments: missing"},
      {"coins a micrometre apart (once grew memory without end)",
       [](json& d) { Segments1(d)[1]["coins"] = {{"every", 1e-6}}; },
       "content: environments/env1.json: levels[0].track.segments[1].coins.every: expected a spacing of at least 3 m"},
      {"coins every 0.1 m in free drive (once 20,000 coins)",
       [](json& d) { d["environments"][0]["freeDrive"]["track"]["segments"][1]["coins"] = {{"every", 0.1}}; },
       "content: environments/env1.json: freeDrive.track.segments[1].coins.every: expected a spacing"},
      {"4 MB of small objects (once 511 s to parse)", nullptr, "content: (top): more than 200000 arrays and objects",
       "[" + Repeat("{},", 1300000) + "{}]"},
      {"a 100,000-segment track (once seconds to minutes to parse)",
       [](json& d) {
         // The segments are ordinary ones, so their number is the only fault.
         json segments = json::array();
         for (int i = 0; i < 100000; ++i) segments.push_back({{"straight", 20}});
         Segments1(d) = std::move(segments);
       },
       "content: environments/env1.json: levels[0].track.segments: expected 1 to 500 entries, found 100000"},
      {"a level time at its own minimum (once refused)",
       [](json& d) { Level1(d)["time"] = 0.001; }, ""},
      {"a wheel radius and a body at their minimums (once refused)",
       [](json& d) {
         d["vehicles"][0]["wheels"][0]["radius"] = 0.1;
         d["vehicles"][0]["body"]["size"][0] = 0.3;
       },
       ""},
      {"a pad narrower than a deck (the car fell through)",
       [start](json& d) { Segments1(d) = {start, {{"pad", {1, 40}}}}; },
       "content: environments/env1.json: levels[0].track.segments[1].pad[0]: expected a pad at least 6 m wide"},
      {"a curve of radius 1e-9 (the autodrive stalled)",
       [](json& d) { Segments1(d)[2]["radius"] = 1e-9; },
       "content: environments/env1.json: levels[0].track.segments[2].radius: expected a radius of at least 25.0 m"},
      {"loops that put the finish beside the start (37.8 km won in 9 s)",
       [start](json& d) {
         // Each full circle of radius 300 is about 1885 m long and ends where it began, at the end
         // of the starting straight, so the first curve already meets segments[0].
         json s = {start};
         for (int i = 0; i < 5; ++i) s.push_back({{"curve", 360}, {"radius", 300}});
         s.push_back({{"straight", 20}});
         Segments1(d) = s;
       },
       "content: environments/env1.json: levels[0].track.segments: segments[1] runs into segments[0]"},
      {"a 45 degree ramp", [](json& d) { Segments1(d)[6] = {{"ramp", 30}, {"rise", 30}}; },
       "content: environments/env1.json: levels[0].track.segments[6].rise: expected a slope of at most 15.0 degrees"},
      {"layers that drop the car through the decks",
       [](json& d) { d["layers"]["ignoredCollisions"] = json::array({json::array({"Default", "Default"})}); },
       "content: layers.ignoredCollisions[0]: the pair [\"Default\", \"Default\"] would let the player's car"},
      {"50,000 hurdles (once 25.8 s a run)",
       [](json& d) {
         // The start plus 499 straights makes exactly the 500 segments allowed, so the refusal
         // must come from the hurdles: 499 * 100 = 49900. The i % 20 keeps each position within
         // its 20 m straight.
         json s = json::array({{{"straight", 80}, {"cp", "start"}}});
         json hurdles = json::array();
         for (int i = 0; i < 100; ++i) hurdles.push_back({{"at", i % 20}, {"lane", 0}});
         for (int i = 0; i < 499; ++i) s.push_back({{"straight", 20}, {"hurdles", hurdles}});
         Segments1(d) = s;
       },
       "content: environments/env1.json: levels[0].track.segments: expected at most 100 hurdles on a track"},
      {"a key given twice in an environment file", nullptr,
       "content: environments/env1.json: environment: the key \"environment\" is given twice in one object (lines"},
      {"an environment file outside the content's folder",
       [](json& d) { d["environments"][1] = "../../etc/passwd"; },
       "content: environments[1]: expected a file name relative to game.json, inside its folder"},
      {"a missing environment file", [](json& d) { d["environments"][2] = "environments/none.json"; },
       "content: environments[2]: cannot read "},
      {"nesting past the bound in an environment file",
       [](json& d) { Level1(d)["MissionInfo"] = "placeholder"; },
       "content: environments/env1.json: levels[0].MissionInfo"},
      {"numbers past every bound",
       [](json& d) {
         // Two values are out of range, and the expected error names the level time, not the gold.
         Level1(d)["time"] = 1e308;
         d["profile"]["PlayerGold"] = 1e300;
       },
       "content: environments/env1.json: levels[0].time: expected a number from 0.001 to 100000.0, found 1e+308"},
      {"text that is not JSON", nullptr, "content: (top): not valid JSON", "\xef\xbb\xbf{\"profile\": NaN}"},
      {"a lap race without segments (found by fuzzing: the first segment of none was read)",
       [](json& d) {
         Level1(d)["race"] = {{"laps", 2}, {"opponents", json::array({{{"car", 1}}})}};
         Segments1(d) = json::array();
       },
       "content: environments/env1.json: levels[0].track.segments: expected 1 to 500 entries, found 0"},
      {"no environments at all", [](json& d) { d["environments"] = json::array(); },
       "content: environments: expected 1 to 100 entries, found 0"},
      {"one environment written in place, the others in files",
       [](json& d) { d["environments"][0]["levels"][0]["MissionInfo"] = "Written in game.json"; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    // A new copy for each case, since the edits change it in place.
    json doc = AuthoredContentJson();
    if (c.edit) c.edit(doc);
    std::string game = WriteContentFiles(dir.path(), doc);
    // The valid files are written first, then game.json alone is replaced with the raw text.
    if (!c.raw.empty()) std::ofstream(game, std::ios::binary | std::ios::trunc) << c.raw;
    const std::string name = c.name;
    // A json object holds one value per key, so the duplicate has to be made in the text:
    // substr(1) drops the opening brace and the new start supplies it again with an extra
    // environment key.
    if (name.starts_with("a key given twice")) {
      std::ifstream in(dir / "environments/env1.json");
      const std::string env((std::istreambuf_iterator<char>(in)), {});
      std::ofstream(dir / "environments/env1.json", std::ios::trunc) << "{\"environment\": 1, " << env.substr(1);
    } else if (name.starts_with("nesting past")) {
      std::ifstream in(dir / "environments/env1.json");
      std::string env((std::istreambuf_iterator<char>(in)), {});
      const std::string deep = Repeat("[", 200000) + Repeat("]", 200000);
      // The 13 characters are the word placeholder and its two quotes, so the brackets replace the
      // whole string and the file stays well-formed JSON, nested 200000 deep.
      env.replace(env.find("\"placeholder\""), 13, deep);
      std::ofstream(dir / "environments/env1.json", std::ios::trunc) << env;
    } else if (name.starts_with("one environment written in place")) {
      // The written game.json refers to its environments by file name. Putting the first one back
      // as an object afterwards gives the mixed form.
      json top = json::parse(std::ifstream(game));
      top["environments"][0] = doc["environments"][0];
      std::ofstream(game, std::ios::trunc) << top.dump();
    }
    // The closing state command prints the "scene" key, which the checks below use as the sign
    // that the script ran to its end.
    std::ofstream(dir / "script.txt") << "wait 1\nhold throttle 1\nwait 1\nstate\n";
    const HostRun r = RunHostBinary("--data-dir " + (dir / "data") + " --content " + game + " --level 1:1 --script " +
                                        (dir / "script.txt"),
                                    Capture::Both, kSecondsPerCase);
    if (c.error.empty()) {
      EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
      EXPECT_NE(r.output.find("\"scene\""), std::string::npos) << r.output.substr(0, 2000);
    } else {
      // Requiring exactly 2 separates an orderly refusal from a crash or a run stopped for taking
      // too long.
      EXPECT_EQ(r.exitCode, 2) << r.output.substr(0, 2000);
      EXPECT_NE(r.output.find(c.error), std::string::npos) << r.output.substr(0, 2000);
      EXPECT_EQ(r.output.find("\"scene\""), std::string::npos) << "the game must not start";
    }
    // The peak carries over, so once one case passes the limit the later ones fail as well; the
    // first failure names the case to look at.
    EXPECT_LT(PeakChildKiB(), kMaxResidentKiB) << "peak resident memory of a case so far";
  }
}

}  // namespace
}  // namespace vg::test
