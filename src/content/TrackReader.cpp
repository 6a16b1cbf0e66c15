// Track reader: segments name their kind by one key ("straight": 60) and take
// options; unknown keys are reported, since a misspelt option would silently do nothing.
#include "content/TrackReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <string_view>

#include "content/TrackPath.h"

namespace vg {
namespace {

constexpr float kMaxLength = 2000.0f;   // one segment, metres
constexpr float kMinWidth = 6.0f;       // narrower decks lose their navigable middle
constexpr float kMinRadius = 25.0f;     // metres to the centreline
// Applies to climbs and descents alike, since ReadSegment compares the absolute rise.
constexpr float kMaxRampSlope = 15.0f;  // degrees: car 1 pulls 2.7 m/s^2, g sin(15) is 2.5
constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

std::string Fixed1(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

// Gives a usable width even after a fault: 4 is reported and becomes 6. Negative numbers get no
// second report here, as they already lie outside the range passed to Float.
float Width(const ContentNode& n) {
  const float w = n.Float(0, 200);
  if (n.exists() && n.raw()->is_number() && w < kMinWidth && n.raw()->get<double>() >= 0)
    n.Fail("expected a width of at least 6 m (the navigable middle shrinks 1.5 m from each edge), found " +
           nlohmann::json(n.raw()->get<double>()).dump());
  return std::max(w, kMinWidth);
}

}  // namespace

// Anything but four elements gives the default pose, at the origin facing along +z.
TrackPose ReadPose(const ContentNode& n) {
  TrackPose p;
  const std::vector<ContentNode> v = n.Elements(4, 4);
  if (v.size() != 4) return p;
  p.x = v[0].Float(-kMaxTrackCoord, kMaxTrackCoord);
  p.y = v[1].Float(-100, 500);
  p.z = v[2].Float(-kMaxTrackCoord, kMaxTrackCoord);
  p.heading = v[3].Float(-360, 360);
  return p;
}

namespace {

// Takes true for an ordinary checkpoint, or one of two words for the special ones; a missing key,
// false or any other text ends as None.
SegmentCheckpoint ReadCheckpoint(const ContentNode& n) {
  if (!n.exists()) return SegmentCheckpoint::None;
  if (n.raw()->is_boolean()) return n.Bool() ? SegmentCheckpoint::Ordinary : SegmentCheckpoint::None;
  const std::string s = n.OneOf({"pick", "start"});
  if (s == "pick") return SegmentCheckpoint::Pick;
  if (s == "start") return SegmentCheckpoint::Start;
  return SegmentCheckpoint::None;
}

// The single kind key decides which measures are read; the options shared by the kinds follow.
// Faults are reported on the node that holds them and reading goes on, except where the kind
// itself cannot be told.
TrackSegment ReadSegment(const ContentNode& n) {
  TrackSegment s;
  static constexpr std::string_view kKinds[] = {"straight", "curve", "ramp", "gap", "pad"};
  int kinds = 0;
  // raw() is dereferenced only after exists() has passed, and keys are counted only on an object.
  if (n.exists() && n.raw()->is_object())
    for (std::string_view k : kKinds) kinds += n.raw()->contains(k) ? 1 : 0;
  else if (n.exists())
    n.Fail(std::string("expected an object, found ") + n.raw()->type_name());
  if (n.exists() && n.raw()->is_object() && kinds != 1) {
    // Without exactly one kind the measures have no meaning, so the default segment, a straight of
    // length 0, is returned and the options are not looked at.
    n.Fail(kinds == 0 ? "expected one of the keys \"straight\", \"curve\", \"ramp\", \"gap\", \"pad\""
                      : "expected only one of the keys \"straight\", \"curve\", \"ramp\", \"gap\", \"pad\"");
    return s;
  }
  if (!n.exists() || !n.raw()->is_object()) return s;
  if (n.raw()->contains("straight")) {
    s.kind = SegmentKind::Straight;
    s.length = n["straight"].Positive(kMaxLength);
  } else if (n.raw()->contains("curve")) {
    s.kind = SegmentKind::Curve;
    s.angle = n["curve"].Float(-360, 360);
    // Zero has no side to turn to and would give an arc of no length. The is_number test keeps a
    // value of the wrong type from being reported as a zero turn.
    if (s.angle == 0 && n["curve"].raw()->is_number()) n["curve"].Fail("expected a turn other than 0 degrees");
    s.radius = n["radius"].Positive(kMaxLength);
  } else if (n.raw()->contains("ramp")) {
    s.kind = SegmentKind::Ramp;
    s.length = n["ramp"].Positive(kMaxLength);
    s.rise = n["rise"].Float(-200, 200);
    // A rise of 10 m over 40 m is 14.0 degrees and passes; 11 m over 40 m is 15.4 and is reported.
    // atan2 also copes with a length of 0, where a division would not.
    if (const float slope = std::atan2(std::abs(s.rise), s.length) / kDegree; slope > kMaxRampSlope)
      n["rise"].Fail("expected a slope of at most " + Fixed1(kMaxRampSlope) + " degrees (a car must climb it from rest), found " +
                     Fixed1(slope));
  } else if (n.raw()->contains("gap")) {
    s.kind = SegmentKind::Gap;
    s.length = n["gap"].Positive(200);
    s.drop = n["drop"].Float(-50, 200);
  } else {
    s.kind = SegmentKind::Pad;
    // Written as [width, length], in that order; with any other count both stay 0.
    const std::vector<ContentNode> wl = n["pad"].Elements(2, 2);
    if (wl.size() == 2) {
      s.padWidth = wl[0].Positive(1000);
      s.length = wl[1].Positive(1000);
      if (s.padWidth < kMinWidth && wl[0].raw()->is_number() && wl[0].raw()->get<double>() > 0)
        wl[0].Fail("expected a pad at least 6 m wide, as a deck is, found " + Fixed1(s.padWidth));
    }
  }
  // One list serves all kinds, so a new option must be added here as well as read below, or its
  // use is reported as unknown.
  n.OnlyKeys({"straight", "curve", "radius", "ramp", "rise", "gap", "drop", "pad", "width", "rail", "cp", "brake",
                "coins", "hurdles", "startHider"});
  // Width and rail stay unset when absent, which lets the track's own values apply; a rail of 0 is
  // therefore different from no rail key.
  if (const ContentNode w = n.Optional("width"); w.exists()) s.width = Width(w);
  if (const ContentNode r = n.Optional("rail"); r.exists()) s.rail = r.Float(0, 5);
  s.cp = ReadCheckpoint(n.Optional("cp"));
  if (const ContentNode b = n.Optional("brake"); b.exists()) s.brake = b.Positive(100);
  if (const ContentNode c = n.Optional("coins"); c.exists()) {
    SegmentCoins coins;
    c.OnlyKeys({"every", "lane"});
    const ContentNode every = c["every"];
    coins.every = every.Positive(500);
    // Only spacings above 0 and below 3 m are reported here; zero and negative ones are left to
    // Positive, so they do not draw two messages.
    if (every.exists() && every.raw()->is_number() && coins.every < kMinCoinSpacing && every.raw()->get<double>() > 0)
      every.Fail("expected a spacing of at least 3 m (a coin is picked up 1.5 m around it), found " +
                 nlohmann::json(every.raw()->get<double>()).dump());
    if (const ContentNode lane = c.Optional("lane"); lane.exists()) coins.lane = lane.Float(-100, 100);
    s.coins = coins;
  }
  if (const ContentNode h = n.Optional("hurdles"); h.exists())
    for (const ContentNode& e : h.Elements(0, 100)) {
      SegmentHurdle hurdle;
      e.OnlyKeys({"at", "lane"});
      hurdle.at = e["at"].Float(0, kMaxLength);
      hurdle.lane = e["lane"].Float(-100, 100);
      s.hurdles.push_back(hurdle);
    }
  if (const ContentNode sh = n.Optional("startHider"); sh.exists()) s.startHider = sh.Bool();
  // Stands after the options because it needs coins, hurdles and cp already read. One message
  // covers any mix of them.
  if (s.kind == SegmentKind::Gap && (s.coins || !s.hurdles.empty() || s.cp != SegmentCheckpoint::None))
    n.Fail("a gap has no surface for coins, hurdles or a checkpoint");
  return s;
}

}  // namespace

// Reads every segment first, then checks what depends on neighbours or on the whole track. A track
// with faults is still returned, so one pass can report them all.
TrackContent ReadTrack(const ContentNode& n) {
  TrackContent t;
  n.OnlyKeys({"start", "width", "rail", "segments"});
  t.start = ReadPose(n["start"]);
  if (const ContentNode w = n.Optional("width"); w.exists()) t.width = Width(w);
  if (const ContentNode r = n.Optional("rail"); r.exists()) t.rail = r.Float(0, 5);
  const std::vector<ContentNode> segments = n["segments"].Elements(1, 500);
  // A faulty segment is still added, which keeps t.segments and the nodes in step; the checks
  // below use one index for both.
  for (const ContentNode& s : segments) t.segments.push_back(ReadSegment(s));
  if (!t.segments.empty()) {
    // The car starts 8 m into the first segment, on a surface, facing along it.
    const TrackSegment& first = t.segments.front();
    if (first.kind == SegmentKind::Gap || first.kind == SegmentKind::Curve ||
        (first.kind != SegmentKind::Pad && first.length < 16) || (first.kind == SegmentKind::Pad && first.length < 16))
      segments.front().Fail("expected a straight, ramp or pad of at least 16 m first (the start marker stands 8 m into it)");
    if (t.segments.back().kind == SegmentKind::Gap)
      segments.back().Fail("a track cannot end in a gap (the finish needs a surface)");
    // Starts at 1 because the first segment has none before it. With checkpoints Ordinary, None,
    // Start, the third segment is reported; None, None, Start passes.
    for (std::size_t i = 1; i < t.segments.size(); ++i)
      if (t.segments[i].cp == SegmentCheckpoint::Start) {
        bool earlier = false;
        for (std::size_t j = 0; j < i; ++j) earlier = earlier || t.segments[j].cp != SegmentCheckpoint::None;
        if (earlier) segments[i]["cp"].Fail("only the first checkpoint of the chain can be the start");
      }
    // Looks at each pair of neighbours, so three gaps in a row give two reports, on the second and
    // the third.
    for (std::size_t i = 1; i < t.segments.size(); ++i)
      if (t.segments[i].kind == SegmentKind::Gap && t.segments[i - 1].kind == SegmentKind::Gap)
        segments[i].Fail("a gap must land on a surface before the next gap");
  }
  std::size_t coins = 0, hurdles = 0;
  for (std::size_t i = 0; i < t.segments.size(); ++i) {
    const TrackSegment& s = t.segments[i];
    // The inner edge must stay a curve, and the bend one that a car takes without stopping.
    const float width = s.width.value_or(t.width);
    const ContentNode radius = segments[i].Find("radius");
    // Missing, non-numeric and non-positive radii are passed over, as Positive has already read
    // that value.
    if (s.kind == SegmentKind::Curve && radius.exists() && radius.raw()->is_number() &&
        radius.raw()->get<double>() > 0 && s.radius < std::max(kMinRadius, width))
      radius.Fail("expected a radius of at least " + Fixed1(kMinRadius) + " m and at least the deck's width (" +
                  Fixed1(width) + " m), found " + nlohmann::json(radius.raw()->get<double>()).dump());
    // An estimate that counts one coin at the start as well: 60 m with a coin every 10 m counts as
    // 7. For curves the length is that of the arc.
    if (s.coins) coins += static_cast<std::size_t>(SegmentLength(s) / s.coins->every) + 1;
    hurdles += s.hurdles.size();
  }
  // Measured from start to finish, without the run-off; the limit is kept in metres and shown in
  // kilometres.
  if (const float length = TrackLength(t); length > kMaxTrackLength)
    n["segments"].Fail("expected a track of at most " + Fixed1(kMaxTrackLength / 1000) + " km, found " +
                       Fixed1(length / 1000) + " km");
  if (coins > kMaxCoinsPerTrack)
    n["segments"].Fail("expected at most " + std::to_string(kMaxCoinsPerTrack) + " coins on a track, found about " +
                       std::to_string(coins));
  if (hurdles > kMaxHurdlesPerTrack)
    n["segments"].Fail("expected at most " + std::to_string(kMaxHurdlesPerTrack) + " hurdles on a track, found " +
                       std::to_string(hurdles));
  return t;
}

}  // namespace vg
