// What the finish line and the race standings know of a car in a lap race other than the
// player's: the AI cars (in the world) carry it, so the level reads it without knowing them.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class RaceEntrant : public Component {
 public:
  // 1 at the start, advanced by the finish line's lap line: currentLap - 1 counts the car's
  // crossings as the player's PlayerLaps counts the player's, and the car is through when
  // that exceeds the level's laps.
  std::int32_t currentLap = 1;
  bool inBrakeZone = false;  // set by brake zones, and by the finish line once the race is run
  float startTime = 0.0f;    // game time at the race start
  float endTime = 0.0f;      // game time at the finish, once the finish line has recorded it
  // Passed the direction checker since its last counted crossing, as the player must.
  bool armed = false;
  // Through the race: counted once, whatever it does afterwards.
  bool finished = false;

  std::int32_t lapsCrossed() const { return currentLap - 1; }
};

}  // namespace vg
