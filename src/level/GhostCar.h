// The best run of the level, driven beside the player: a see-through car without colliders
// that takes the recorded pose of each step the level clock counts, and vanishes when the
// recording ends. Shown only in level mode, when a ghost is kept and the settings allow it.
#pragma once

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "profile/GhostTrack.h"

namespace vg {

class GhostCar : public Component {
 public:
  static constexpr const char* kMaterial = "ghost";

  int environment = 1;
  Ref<GameObject> body;  // the see-through body, a child sized as the driven car

  void Start() override;
  void FixedUpdate() override;

  // The step being shown (0 before the first), and whether a ghost drives at all.
  std::size_t step() const { return step_; }
  bool driving() const { return track_.has_value(); }

 private:
  std::optional<GhostTrack> track_;
  std::size_t step_ = 0;
  bool sized_ = false;
};

}  // namespace vg
