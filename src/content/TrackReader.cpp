// Track section reader: segments name their kind by one key ("straight": 60) and take
// options; unknown keys are reported, since a misspelt option would silently do nothing.
#include "content/TrackReader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

namespace vg {
namespace {

constexpr float kMaxLength = 2000.0f;   // one segment, metres
constexpr float kMaxCoord = 1500.0f;    // the ground is 3000 m across
constexpr float kMinWidth = 6.0f;       // narrower decks lose their navigable middle

std::string ShowNumber(double v) {
  std::string s = nlohmann::json(v).dump();
  return s;
}

// A number above 0: lengths and radii (later divisors among them).
float Positive(const ContentNode& n, float max = kMaxLength) {
  if (!n.exists()) return 1;
  if (!n.raw()->is_number()) {
    n.Fail(std::string("expected a number, found ") + n.raw()->type_name());
    return 1;
  }
  const double v = n.raw()->get<double>();
  if (!std::isfinite(v) || v <= 0) {
    n.Fail("expected a number above 0, found " + ShowNumber(v));
    return 1;
  }
  if (v > max) {
    n.Fail("expected at most " + ShowNumber(max) + ", found " + ShowNumber(v));
    return 1;
  }
  return static_cast<float>(v);
}

float Width(const ContentNode& n) {
  const float w = n.Float(0, 200);
  if (n.exists() && n.raw()->is_number() && w < kMinWidth && n.raw()->get<double>() >= 0)
    n.Fail("expected a width of at least 6 m (the navigable middle shrinks 1.5 m from each edge), found " +
           ShowNumber(n.raw()->get<double>()));
  return std::max(w, kMinWidth);
}

void CheckKeys(const ContentNode& n, std::initializer_list<std::string_view> known) {
  if (!n.exists() || !n.raw()->is_object()) return;
  for (const auto& [key, value] : n.raw()->items()) {
    bool found = false;
    for (std::string_view k : known) found = found || key == k;
    if (!found) n.Optional(key).Fail("unknown key");
  }
}

TrackPose ReadPose(const ContentNode& n) {
  TrackPose p;
  const std::vector<ContentNode> v = n.Elements(4, 4);
  if (v.size() != 4) return p;
  p.x = v[0].Float(-kMaxCoord, kMaxCoord);
  p.y = v[1].Float(-100, 500);
  p.z = v[2].Float(-kMaxCoord, kMaxCoord);
  p.heading = v[3].Float(-360, 360);
  return p;
}

SegmentCheckpoint ReadCheckpoint(const ContentNode& n) {
  if (!n.exists()) return SegmentCheckpoint::None;
  if (n.raw()->is_boolean()) return n.Bool() ? SegmentCheckpoint::Ordinary : SegmentCheckpoint::None;
  const std::string s = n.OneOf({"pick", "start"});
  if (s == "pick") return SegmentCheckpoint::Pick;
  if (s == "start") return SegmentCheckpoint::Start;
  return SegmentCheckpoint::None;
}

TrackSegment ReadSegment(const ContentNode& n) {
  TrackSegment s;
  static constexpr std::string_view kKinds[] = {"straight", "curve", "ramp", "gap", "pad"};
  int kinds = 0;
  if (n.exists() && n.raw()->is_object())
    for (std::string_view k : kKinds) kinds += n.raw()->contains(k) ? 1 : 0;
  else if (n.exists())
    n.Fail(std::string("expected an object, found ") + n.raw()->type_name());
  if (n.exists() && n.raw()->is_object() && kinds != 1) {
    n.Fail(kinds == 0 ? "expected one of the keys \"straight\", \"curve\", \"ramp\", \"gap\", \"pad\""
                      : "expected only one of the keys \"straight\", \"curve\", \"ramp\", \"gap\", \"pad\"");
    return s;
  }
  if (!n.exists() || !n.raw()->is_object()) return s;
  if (n.raw()->contains("straight")) {
    s.kind = SegmentKind::Straight;
    s.length = Positive(n["straight"]);
  } else if (n.raw()->contains("curve")) {
    s.kind = SegmentKind::Curve;
    s.angle = n["curve"].Float(-360, 360);
    if (s.angle == 0 && n["curve"].raw()->is_number()) n["curve"].Fail("expected a turn other than 0 degrees");
    s.radius = Positive(n["radius"]);
  } else if (n.raw()->contains("ramp")) {
    s.kind = SegmentKind::Ramp;
    s.length = Positive(n["ramp"]);
    s.rise = n["rise"].Float(-200, 200);
    if (std::abs(s.rise) > s.length)
      n["rise"].Fail("expected a slope of at most 45 degrees (|rise| up to the ramp's length)");
  } else if (n.raw()->contains("gap")) {
    s.kind = SegmentKind::Gap;
    s.length = Positive(n["gap"], 200);
    s.drop = n["drop"].Float(-50, 200);
  } else {
    s.kind = SegmentKind::Pad;
    const std::vector<ContentNode> wl = n["pad"].Elements(2, 2);
    if (wl.size() == 2) {
      s.padWidth = Positive(wl[0], 1000);
      s.length = Positive(wl[1], 1000);
    }
  }
  CheckKeys(n, {"straight", "curve", "radius", "ramp", "rise", "gap", "drop", "pad", "width", "rail", "cp", "brake",
                "coins", "hurdles", "startHider"});
  if (const ContentNode w = n.Optional("width"); w.exists()) s.width = Width(w);
  if (const ContentNode r = n.Optional("rail"); r.exists()) s.rail = r.Float(0, 5);
  s.cp = ReadCheckpoint(n.Optional("cp"));
  if (const ContentNode b = n.Optional("brake"); b.exists()) s.brake = Positive(b, 100);
  if (const ContentNode c = n.Optional("coins"); c.exists()) {
    SegmentCoins coins;
    CheckKeys(c, {"every", "lane"});
    coins.every = Positive(c["every"], 500);
    if (const ContentNode lane = c.Optional("lane"); lane.exists()) coins.lane = lane.Float(-100, 100);
    s.coins = coins;
  }
  if (const ContentNode h = n.Optional("hurdles"); h.exists())
    for (const ContentNode& e : h.Elements(0, 100)) {
      SegmentHurdle hurdle;
      CheckKeys(e, {"at", "lane"});
      hurdle.at = e["at"].Float(0, kMaxLength);
      hurdle.lane = e["lane"].Float(-100, 100);
      s.hurdles.push_back(hurdle);
    }
  if (const ContentNode sh = n.Optional("startHider"); sh.exists()) s.startHider = sh.Bool();
  if (s.kind == SegmentKind::Gap && (s.coins || !s.hurdles.empty() || s.cp != SegmentCheckpoint::None))
    n.Fail("a gap has no surface for coins, hurdles or a checkpoint");
  return s;
}

TrackContent ReadTrack(const ContentNode& n) {
  TrackContent t;
  CheckKeys(n, {"start", "width", "rail", "segments"});
  t.start = ReadPose(n["start"]);
  if (const ContentNode w = n.Optional("width"); w.exists()) t.width = Width(w);
  if (const ContentNode r = n.Optional("rail"); r.exists()) t.rail = r.Float(0, 5);
  const std::vector<ContentNode> segments = n["segments"].Elements(1, 500);
  for (const ContentNode& s : segments) t.segments.push_back(ReadSegment(s));
  if (!t.segments.empty()) {
    // The car starts 8 m into the first segment, on a surface, facing along it.
    const TrackSegment& first = t.segments.front();
    if (first.kind == SegmentKind::Gap || first.kind == SegmentKind::Curve ||
        (first.kind != SegmentKind::Pad && first.length < 16) || (first.kind == SegmentKind::Pad && first.length < 16))
      segments.front().Fail("expected a straight, ramp or pad of at least 16 m first (the start marker stands 8 m into it)");
    if (t.segments.back().kind == SegmentKind::Gap)
      segments.back().Fail("a track cannot end in a gap (the finish needs a surface)");
    for (std::size_t i = 1; i < t.segments.size(); ++i)
      if (t.segments[i].cp == SegmentCheckpoint::Start) {
        bool earlier = false;
        for (std::size_t j = 0; j < i; ++j) earlier = earlier || t.segments[j].cp != SegmentCheckpoint::None;
        if (earlier) segments[i]["cp"].Fail("only the first checkpoint of the chain can be the start");
      }
    for (std::size_t i = 1; i < t.segments.size(); ++i)
      if (t.segments[i].kind == SegmentKind::Gap && t.segments[i - 1].kind == SegmentKind::Gap)
        segments[i].Fail("a gap must land on a surface before the next gap");
  }
  return t;
}

LevelTrackContent ReadLevel(const ContentNode& n) {
  LevelTrackContent l;
  CheckKeys(n, {"number", "MissionInfo", "isSurvivalMission", "goodType", "isPickUpLevel", "pickup", "track"});
  l.number = n["number"].Int(1, 1000);
  if (const ContentNode m = n.Optional("MissionInfo"); m.exists()) l.MissionInfo = m.String(512);
  if (const ContentNode s = n.Optional("isSurvivalMission"); s.exists()) l.isSurvivalMission = s.Bool();
  if (const ContentNode g = n.Optional("goodType"); g.exists()) l.goodType = g.Int(0, 3);
  if (const ContentNode p = n.Optional("isPickUpLevel"); p.exists()) l.isPickUpLevel = p.Bool();
  if (const ContentNode p = n.Optional("pickup"); p.exists()) {
    PickupContent pickup;
    CheckKeys(p, {"at", "side"});
    pickup.at = Positive(p["at"], 100000);
    if (const ContentNode side = p.Optional("side"); side.exists()) pickup.side = side.Float(-1, 1) < 0 ? -1.0f : 1.0f;
    l.pickup = pickup;
  }
  if (l.isPickUpLevel && !l.pickup) n["pickup"].Fail("missing (a pickup level needs its pickup)");
  l.track = ReadTrack(n["track"]);
  return l;
}

void ReadWater(const ContentNode& n, std::vector<WaterContent>& out) {
  for (const ContentNode& e : n.Elements(0, 100)) {
    WaterContent w;
    CheckKeys(e, {"center", "size"});
    const std::vector<ContentNode> c = e["center"].Elements(3, 3);
    for (std::size_t i = 0; i < c.size(); ++i) w.center[i] = c[i].Float(-kMaxCoord, kMaxCoord);
    const std::vector<ContentNode> s = e["size"].Elements(3, 3);
    for (std::size_t i = 0; i < s.size(); ++i) w.size[i] = Positive(s[i], 3000);
    out.push_back(w);
  }
}

}  // namespace

void ReadTracks(const ContentNode& node, TracksContent& out) {
  CheckKeys(node, {"environments"});
  std::int32_t expected = 1;
  const std::vector<ContentNode> envs = node["environments"].Elements(1, 100);
  for (const ContentNode& e : envs) {
    EnvironmentTracksContent env;
    env.environment = e["environment"].Int(1, 1000);
    if (e["environment"].exists() && env.environment != expected)
      e["environment"].Fail("expected " + std::to_string(expected) + " (environments are numbered in order from 1)");
    ++expected;
    if (const ContentNode same = e.Optional("sameAs"); same.exists()) {
      CheckKeys(e, {"environment", "sameAs"});
      env.sameAs = same.Int(1, 1000);
      // Only an environment with its own data can be borrowed from, and only an earlier one.
      if (same.raw()->is_number_integer() &&
          (env.sameAs >= env.environment || out.environments[static_cast<std::size_t>(env.sameAs) - 1].sameAs !=
                                                out.environments[static_cast<std::size_t>(env.sameAs) - 1].environment))
        same.Fail("expected an earlier environment that has its own tracks");
      out.environments.push_back(std::move(env));
      continue;
    }
    env.sameAs = env.environment;
    CheckKeys(e, {"environment", "ground", "water", "freeDrive", "levels"});
    if (const ContentNode g = e.Optional("ground"); g.exists()) {
      CheckKeys(g, {"height", "size"});
      env.groundHeight = g["height"].Float(-100, 100);
      const std::vector<ContentNode> size = g["size"].Elements(2, 2);
      for (std::size_t i = 0; i < size.size(); ++i) env.groundSize[i] = Positive(size[i], 10000);
    }
    if (const ContentNode w = e.Optional("water"); w.exists()) ReadWater(w, env.water);
    const ContentNode fd = e["freeDrive"];
    CheckKeys(fd, {"spawn", "track"});
    if (const ContentNode spawn = fd.Optional("spawn"); spawn.exists()) env.freeDrive.spawn = ReadPose(spawn);
    env.freeDrive.track = ReadTrack(fd["track"]);
    std::int32_t expectedLevel = 1;
    for (const ContentNode& l : e["levels"].Elements(1, 1000)) {
      LevelTrackContent level = ReadLevel(l);
      if (l["number"].exists() && level.number != expectedLevel)
        l["number"].Fail("expected " + std::to_string(expectedLevel) + " (levels are numbered in order from 1)");
      ++expectedLevel;
      env.levels.push_back(std::move(level));
    }
    out.environments.push_back(std::move(env));
  }
}

}  // namespace vg
