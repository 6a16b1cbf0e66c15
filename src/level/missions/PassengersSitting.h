// A figure at a pickup that walks its waypoints with a character controller: it turns
// towards the next waypoint, walks at 1.5 m/s with the animator's "walk" on, and at the last
// waypoint fires "stop" and stands still.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/CharacterController.h"

namespace vg {

class PassengersSitting : public Component {
 public:
  bool canISit = false;  // the figure walks
  Ref<Animator> anim;
  Ref<CharacterController> cc;
  std::vector<Ref<GameObject>> tt;  // waypoints; only their positions count
  Vector3 offset;
  std::int32_t counter = 0;
  float distance = 0;  // squared, to the current waypoint
  bool isComplete = false;

  void Start() override;
  void Update() override;
};

}  // namespace vg
