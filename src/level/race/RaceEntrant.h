// What the finish line and the race standings know of a car in a lap race other than the
// player's: the AI cars (in the world) carry it, so the level reads it without knowing them.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class RaceEntrant : public Component {
 public:
  int currentLap = 1;        // advanced by the finish line's lap line
  bool inBrakeZone = false;  // set by brake zones, and by the finish line once the race is run
  float startTime = 0.0f;    // game time at the race start
  float endTime = 0.0f;      // game time at the finish, once the finish line has recorded it
};

}  // namespace vg
