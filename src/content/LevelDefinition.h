// One level as authored: everything the level scene needs to set up a run of it, read from
// its environment's content file. A field added here is read in LevelReader.cpp (one line,
// plus its key in the list of known keys there) and checked against other files, when it
// needs that, in TrackValidator.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/TrackContent.h"

namespace vg {

// A stop the player must make before the finish (pickup levels).
struct PickupContent {
  float at = 0;    // metres along the centreline: the zone's middle
  float side = 1;  // +1 right of the track, -1 left: where the loading platform stands
};

// The zone the level scene builds around a pickup, spanning the deck.
struct PickupZone {
  static constexpr float kLength = 12;       // metres along the track
  static constexpr float kClearOfStart = 14; // metres from the start where it may begin (past the parked car)
};

// One AI opponent: the car whose body and wheels it takes, and its engine and steering.
// Speeds are in the AI's own unit, metres per second x 3.
struct OpponentContent {
  std::int32_t car = 1;  // vehicle number (profile car) lending its body and wheels
  std::int32_t wheelType = 0;  // 0 front, 1 rear, 2 all wheels driven
  float engineTorque = 750;
  float brakeTorque = 1000;
  float maximumSpeed = 180;
  float steerAngle = 20;
  float highSpeedSteerAngle = 10;
  float highSpeedSteerAngleAtSpeed = 80;  // divides: never 0
  std::vector<float> gearSpeed{30, 55, 80, 105, 130, 160};  // top of each gear; divides: never 0
};

// A lap race: the track closes on itself, and the player races `laps` laps against the
// opponents, which start one after another on the grid beside and behind the player.
struct RaceContent {
  std::int32_t laps = 2;
  std::vector<OpponentContent> opponents;
};

struct LevelDefinition {
  std::int32_t number = 0;  // 1-based, in order
  float time = 0;           // time limit, seconds
  bool isTimedMission = false;
  bool isSurvivalMission = false;
  std::string MissionInfo = "Mission Statement";
  std::int32_t goodType = 0;  // GOODS_TYPES value
  // A cargo run: the truck carries the level's goods from the start and a crate on the ground
  // loses it. A pickup level carries them once picked up.
  bool cargo = false;
  bool isPickUpLevel = false;
  std::optional<PickupContent> pickup;
  TrackContent track;
  std::optional<RaceContent> race;  // a lap race (its track is a loop)
};

}  // namespace vg
