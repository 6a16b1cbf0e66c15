// Level reader: the mission fields, then the track. To add a field, add its key to the
// list below and read it next to the others; optional fields keep LevelDefinition's default.
#include "content/LevelReader.h"

#include "content/TrackReader.h"

namespace vg {

LevelDefinition ReadLevel(const ContentNode& n) {
  LevelDefinition l;
  n.OnlyKeys({"number", "time", "isTimedMission", "isSurvivalMission", "MissionInfo", "goodType", "cargo",
              "isPickUpLevel", "pickup", "track"});
  l.number = n["number"].Int(1, 1000);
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
    if (const ContentNode side = p.Optional("side"); side.exists()) pickup.side = side.Float(-1, 1) < 0 ? -1.0f : 1.0f;
    l.pickup = pickup;
  }
  if (l.isPickUpLevel && !l.pickup) n["pickup"].Fail("missing (a pickup level needs its pickup)");
  if (l.isSurvivalMission && !l.isTimedMission && n.Find("isTimedMission").exists())
    n["isTimedMission"].Fail("expected true: a survival level ends when its time runs out");
  l.track = ReadTrack(n["track"]);
  return l;
}

}  // namespace vg
