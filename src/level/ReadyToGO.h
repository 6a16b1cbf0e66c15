// The start of a run: marks it started, closes the mission panel and hands the driving
// controls over. Its stepped countdown with the start cameras (four steps of 2 s of real
// time) runs only when an entry point is called while the shared counter is below 4; the
// component's own start sets the counter past the last step.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/StaticState.h"

namespace vg {

class MobileControls;

class ReadyToGO : public Component {
 public:
  static inline std::int32_t count = 0;
  static void ResetStaticStateForTests() { count = 0; }
  static inline const bool registered_ = StaticState::Register(&ResetStaticStateForTests);

  std::vector<Ref<GameObject>> TextArray;
  Ref<GameObject> blackImage;
  Ref<MobileControls> mobileControls;
  Ref<GameObject> MissionInfo;

  void Start() override;

  void StartGame();
  void readyToGo();
  void Counter();

 private:
  Routine Wait();
};

}  // namespace vg
