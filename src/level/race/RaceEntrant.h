// What the race rules know of an AI car: its lap, whether it must brake (a brake zone, or
// the race is over for it), and when it started and finished. The AI car in the world
// carries it; the lap line, the finish zone and the level's times list read it.
#pragma once

#include <cstdint>

#include "platform/engine/Component.h"

namespace vg {

class RaceEntrant : public Component {
 public:
  // 1 at the start; each counted crossing of the lap line adds one, so currentLap - 1 counts
  // crossings as the player's PlayerLaps does, and the car is through when that exceeds the
  // level's laps.
  std::int32_t currentLap = 1;
  bool inBrakeZone = false;
  float startTime = 0;
  float endTime = 0;
  // Passed the direction checker since its last counted crossing, as the player must.
  bool armed = false;
  // Completed every lap; counted once, whatever it does afterwards.
  bool finished = false;

  std::int32_t lapsCrossed() const { return currentLap - 1; }
};

}  // namespace vg
