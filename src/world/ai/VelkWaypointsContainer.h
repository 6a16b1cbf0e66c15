// The waypoints an AI car counts along the track (laps and passes; the agent steers).
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class VelkWaypointsContainer : public Component {
 public:
  std::vector<Ref<GameObject>> waypoints;

  // Every waypoint moves 8 m along -x once, as authored scenes expect.
  void Start() override {
    for (const Ref<GameObject>& w : waypoints)
      if (w) w->SetPosition(w->position() - Vector3{8, 0, 0});
  }
};

}  // namespace vg
