// Catches the player's car once it has left the world, below everything it could stand on or
// beyond the world's edges, and gives it the reset the player's button would: without it a
// car that drove off the ground would fall for ever and the run would never end.
#pragma once

#include "level/TrackLayout.h"
#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace vg {

class FallCatcher : public Component {
 public:
  // How far past the world's box the car may go before it counts as lost: below the lowest
  // surface (a car falling from a deck or off the ground's edge passes it within 2 s), beyond
  // the edges, and above the highest deck (only a launched car gets there).
  static constexpr float kFallDepth = 10.0f;
  static constexpr float kEdgeMargin = 100.0f;
  static constexpr float kCeiling = 2000.0f;

  int catches = 0;  // resets given so far in this run

  // Grows the world's box to hold `box` (the ground, a deck, a pad).
  void Enclose(const TrackBox& box);
  // True when `p` lies outside the world's box and its margins (always true before Enclose).
  bool Lost(Vector3 p) const;

  void FixedUpdate() override;

 private:
  Vector3 min_{1e30f, 1e30f, 1e30f};
  Vector3 max_{-1e30f, -1e30f, -1e30f};
};

}  // namespace vg
