// Puts back what a level scene may leave changed for the next scene: the pause screen's slow
// time scale and its muted volume. Any load that starts from a level (the back key while
// paused, a results button after a run that ended during a pause) passes through here, so the
// menus and the next run never inherit a time scale of 0.001.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class LevelExitRestorer : public Component {
 public:
  void OnDestroy() override;
};

}  // namespace vg
