// One checkpoint volume of the chain. Driving through it switches the next one on, moves
// the guide marker and the respawn point; the finish point ends the run instead.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Collider;

class CheckPoint : public Component {
 public:
  Ref<GameObject> nextPoint;  // the next checkpoint; for the finish, what is shown on arrival
  bool isFinishPoint = false;
  bool isStartPoint = false;
  bool isPickPoint = false;
  Ref<GameObject> target;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  void GameComplete();
};

}  // namespace vg
