// Records the player's car pose at every physics step the level clock counts, so that a run
// that sets a new best can be kept as the level's ghost. Level mode only.
#pragma once

#include "platform/engine/Component.h"
#include "profile/GhostTrack.h"

namespace vg {

class GhostRecorder : public Component {
 public:
  GhostTrack track;

  // True while the level clock counts: the steps a ghost is recorded and replayed on, so a
  // replay's step n is the recorded run's step n.
  static bool Counting();

  void Awake() override;
  void FixedUpdate() override;
};

}  // namespace vg
