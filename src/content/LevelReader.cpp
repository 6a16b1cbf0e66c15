// Level reader: the mission fields, then the track. To add a field, add its key to the
// list below and read it next to the others; optional fields keep LevelDefinition's default.
#include "content/LevelReader.h"

#include "content/TrackReader.h"

namespace vg {
namespace {

// Every key is optional. An absent one keeps the default from OpponentContent, so an empty object
// is a complete opponent.
OpponentContent ReadOpponent(const ContentNode& n) {
  OpponentContent o;
  n.OnlyKeys({"car", "wheelType", "engineTorque", "brakeTorque", "maximumSpeed", "steerAngle", "highSpeedSteerAngle",
              "highSpeedSteerAngleAtSpeed", "gearSpeed"});
  if (const ContentNode v = n.Optional("car"); v.exists()) o.car = v.Int(1, 1000);
  if (const ContentNode v = n.Optional("wheelType"); v.exists()) o.wheelType = v.Int(0, 2);
  if (const ContentNode v = n.Optional("engineTorque"); v.exists()) o.engineTorque = v.Float(0, 100000);
  if (const ContentNode v = n.Optional("brakeTorque"); v.exists()) o.brakeTorque = v.Float(0, 100000);
  if (const ContentNode v = n.Optional("maximumSpeed"); v.exists()) o.maximumSpeed = v.Positive(1000);
  if (const ContentNode v = n.Optional("steerAngle"); v.exists()) o.steerAngle = v.Float(0, 60);
  if (const ContentNode v = n.Optional("highSpeedSteerAngle"); v.exists()) o.highSpeedSteerAngle = v.Float(0, 60);
  // Both divide the car's speed at every step: zero is refused like any other bad number.
  if (const ContentNode v = n.Optional("highSpeedSteerAngleAtSpeed"); v.exists())
    o.highSpeedSteerAngleAtSpeed = v.Positive(1000);
  if (const ContentNode v = n.Optional("gearSpeed"); v.exists()) {
    // The default holds six gears; without the clear, the authored ones would be appended behind
    // them.
    o.gearSpeed.clear();
    for (const ContentNode& g : v.Elements(1, 10)) o.gearSpeed.push_back(g.Positive(1000));
    // Equal tops are refused too: 30, 55, 55 fails at the third gear. The error is recorded on the
    // whole array, once for each pair out of order.
    for (std::size_t i = 1; i < o.gearSpeed.size(); ++i)
      if (o.gearSpeed[i] <= o.gearSpeed[i - 1]) v.Fail("expected each gear to top out above the one before");
  }
  return o;
}

RaceContent ReadRace(const ContentNode& n) {
  RaceContent r;
  n.OnlyKeys({"laps", "opponents"});
  r.laps = n["laps"].Int(1, 20);
  // At least one opponent is required, so a race cannot be written with an empty list.
  for (const ContentNode& o : n["opponents"].Elements(1, 20)) r.opponents.push_back(ReadOpponent(o));
  return r;
}

}  // namespace

// Reads the fields first, then checks the ones that depend on each other, then the track and race.
// Faults are recorded and reading goes on, so the caller gets a filled level whether or not it is
// valid.
LevelDefinition ReadLevel(const ContentNode& n) {
  LevelDefinition l;
  n.OnlyKeys({"number", "time", "isTimedMission", "isSurvivalMission", "MissionInfo", "goodType", "cargo",
              "isPickUpLevel", "pickup", "track", "race"});
  // Only the range is checked here; ReadEnvironment compares the number with the level's position
  // in the list.
  l.number = n["number"].Int(1, 1000);
  // The lower bound is just above zero, so a level cannot be written with no time at all.
  l.time = n["time"].Float(0.001f, 100000.0f);
  l.isTimedMission = n["isTimedMission"].Bool();
  if (const ContentNode s = n.Optional("isSurvivalMission"); s.exists()) l.isSurvivalMission = s.Bool();
  if (const ContentNode m = n.Optional("MissionInfo"); m.exists()) l.MissionInfo = m.String(512);
  if (const ContentNode g = n.Optional("goodType"); g.exists()) l.goodType = g.Int(0, 3);
  if (const ContentNode c = n.Optional("cargo"); c.exists()) l.cargo = c.Bool();
  if (const ContentNode p = n.Optional("isPickUpLevel"); p.exists()) l.isPickUpLevel = p.Bool();
  if (const ContentNode p = n.Optional("pickup"); p.exists()) {
    PickupContent pickup;
    p.OnlyKeys({"at", "side"});
    pickup.at = p["at"].Positive(100000);
    // Only the sign counts: -0.2 becomes -1, while 0 and 0.3 become 1. Later code therefore sees
    // exactly one of two sides.
    if (const ContentNode side = p.Optional("side"); side.exists()) pickup.side = side.Float(-1, 1) < 0 ? -1.0f : 1.0f;
    // Stored whenever it is written, even if `isPickUpLevel` is false, so its presence alone does
    // not make a pickup level.
    l.pickup = pickup;
  }
  if (l.isPickUpLevel && !l.pickup) n["pickup"].Fail("missing (a pickup level needs its pickup)");
  // Find keeps this quiet when "isTimedMission" is absent, because the required lookup above has
  // already reported that; the false seen here would then be just the fallback.
  if (l.isSurvivalMission && !l.isTimedMission && n.Find("isTimedMission").exists())
    n["isTimedMission"].Fail("expected true: a survival level ends when its time runs out");
  // Must come before the race: this assignment replaces the whole track and would wipe out the
  // `loop` flag set below.
  l.track = ReadTrack(n["track"]);
  if (const ContentNode r = n.Optional("race"); r.exists()) {
    l.race = ReadRace(r);
    // A race closes its track whatever the track itself says, so an author need not state it
    // twice.
    l.track.loop = true;
  }
  return l;
}

}  // namespace vg
