// Environment reader: the world around the tracks, then the free-drive track and the levels in order.
#include "content/EnvironmentReader.h"

#include <optional>
#include <string>
#include <string_view>

#include "content/LevelReader.h"
#include "content/TrackReader.h"

namespace vg {
namespace {

void ReadWater(const ContentNode& n, std::vector<WaterContent>& out) {
  for (const ContentNode& e : n.Elements(0, 100)) {
    WaterContent w;
    e.OnlyKeys({"center", "size"});
    // Elements(3, 3) yields three entries or none, so the index cannot run past the array; with
    // none, the zeros of WaterContent stay.
    const std::vector<ContentNode> c = e["center"].Elements(3, 3);
    for (std::size_t i = 0; i < c.size(); ++i) w.center[i] = c[i].Float(-kMaxTrackCoord, kMaxTrackCoord);
    const std::vector<ContentNode> s = e["size"].Elements(3, 3);
    for (std::size_t i = 0; i < s.size(); ++i) w.size[i] = s[i].Positive(3000);
    // Kept even when a field was refused: LoadContent hands out no content once an error is
    // recorded, so the placeholder values are not used.
    out.push_back(w);
  }
}

// "#rrggbb", or nothing when the key is absent.
std::optional<std::uint32_t> ReadColor(const ContentNode& look, std::string_view key) {
  const ContentNode n = look.Optional(key);
  if (!n.exists()) return std::nullopt;
  const std::string text = n.String(16);
  const bool hex = text.size() == 7 && text[0] == '#' &&
                   text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!hex) {
    // Empty text means String has already reported the value.
    if (!text.empty()) n.Fail("expected a colour \"#rrggbb\", found \"" + text + "\"");
    return std::nullopt;
  }
  // Six hex digits are certain by now, so stoul neither throws nor overflows: "#ff8000" gives
  // 0xff8000.
  return static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16));
}

void ReadLook(const ContentNode& n, EnvironmentLook& out) {
  n.OnlyKeys({"sky", "ground", "water", "snow"});
  out.sky = ReadColor(n, "sky");
  out.ground = ReadColor(n, "ground");
  out.water = ReadColor(n, "water");
  if (const ContentNode snow = n.Optional("snow"); snow.exists()) out.snow = snow.Bool();
}

}  // namespace

EnvironmentDefinition ReadEnvironment(const ContentNode& e) {
  EnvironmentDefinition env;
  // Stops after one error, where reading on would add the same complaint for each lookup. A
  // missing node passes this test and falls through, since its lookups are silent.
  if (e.exists() && !e.raw()->is_object()) {
    e.Fail(std::string("expected an object, found ") + e.raw()->type_name());
    return env;
  }
  e.OnlyKeys({"environment", "name", "ground", "water", "look", "freeDrive", "levels"});
  env.environment = e["environment"].Int(1, 1000);
  if (const ContentNode name = e.Optional("name"); name.exists()) env.name = name.String(48);
  // The section as a whole may be left out, but once it is written both "height" and "size" are
  // required.
  if (const ContentNode g = e.Optional("ground"); g.exists()) {
    g.OnlyKeys({"height", "size"});
    env.groundHeight = g["height"].Float(-100, 100);
    const std::vector<ContentNode> size = g["size"].Elements(2, 2);
    for (std::size_t i = 0; i < size.size(); ++i) env.groundSize[i] = size[i].Positive(10000);
  }
  if (const ContentNode w = e.Optional("water"); w.exists()) ReadWater(w, env.water);
  if (const ContentNode look = e.Optional("look"); look.exists()) ReadLook(look, env.look);
  const ContentNode fd = e["freeDrive"];
  fd.OnlyKeys({"spawn", "track"});
  if (const ContentNode spawn = fd.Optional("spawn"); spawn.exists()) env.freeDrive.spawn = ReadPose(spawn);
  env.freeDrive.track = ReadTrack(fd["track"]);
  // Counts positions, not the numbers read, so one wrong number does not shift the check for later
  // levels: 1, 5, 3 reports just the second. This keeps level n at entry n - 1.
  std::int32_t expected = 1;
  for (const ContentNode& l : e["levels"].Elements(1, 1000)) {
    LevelDefinition level = ReadLevel(l);
    // Find comes first because it reports nothing: ReadLevel has already complained about a
    // missing number, and operator[] would do so again. It also guarantees that raw() is not null.
    // The integer test spares a wrongly typed number a second error.
    if (l.Find("number").exists() && level.number != expected && l["number"].raw()->is_number_integer())
      l["number"].Fail("expected " + std::to_string(expected) + " (levels are numbered in order from 1)");
    ++expected;
    env.levels.push_back(std::move(level));
  }
  return env;
}

}  // namespace vg
