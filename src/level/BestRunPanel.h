// The best-run lines of the results screen: the stars of a won timed run, "New best" when the
// run beat the level's best time (which then keeps its time and its ghost), and the best time.
// It sits on the results screen's object and does its part of each activation.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class GhostRecorder;

class BestRunPanel : public Component {
 public:
  static constexpr const char* kNewBestText = "New best";

  int environment = 1;
  Ref<Text> stars;          // "★★☆" on a won timed run, hidden otherwise
  Ref<GameObject> newBest;  // shown when the run set the best time
  Ref<Text> bestTime;       // "Best 0:41.52" once the level has been won
  Ref<GhostRecorder> recorder;

  // Stars as the results screen shows them: `count` of 3 filled.
  static std::string StarsText(int count);

  void OnEnable() override;
};

}  // namespace vg
