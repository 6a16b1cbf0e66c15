// A volume at the lap line of a lap race: either the direction checker before the line,
// which arms it, or the lap line itself, where armed crossings count laps for the player
// and for each AI car, and the player's last one ends the race with its position.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class Collider;
class RaceEntrant;

class FinishPointMechanism : public Component {
 public:
  bool isfinishLineCorectChecker = false;
  Ref<GameObject> hurdle;  // hidden when the checker is passed

  void OnTriggerEnter(Collider& other) override;

 private:
  void PlayerCrossed();
  void EntrantCrossed(RaceEntrant& car);
};

}  // namespace vg
