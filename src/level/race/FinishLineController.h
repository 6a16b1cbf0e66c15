// The finish zone of a lap race and the keeper of the race's armed flag and lap text.
// Entering it armed stops the clock; entering it the wrong way (unarmed) blows the car up
// and loses the run.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"

namespace vg {

class Collider;

class FinishLineController : public Component {
 public:
  static inline Ref<FinishLineController> instance;

  bool isValidFinishLineCrossing = false;
  std::int32_t currentRountLaps = 0;
  Ref<GameObject> cylinder;  // the zone marker, hidden 2 s after an armed entry
  float enterTime = 0;
  // The scene's explosion, when it has one (the scene assembly wires it).
  std::function<void()> explode;

  void Awake() override { instance = this; }
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  void IncreamentRoundLaps();
  void gameOver();

  static void ResetStaticStateForTests() { instance = nullptr; }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);
};

}  // namespace vg
