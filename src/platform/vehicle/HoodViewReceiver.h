// A component on a car that the chase camera tells about its view: shown when the camera
// goes to the first-person (hood) view, hidden when it goes to any other. The game derives
// its hood-view visibility from this; the package knows nothing else about it.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class HoodViewReceiver : public Component {
 public:
  virtual void showHoodCamera() {}
  virtual void HideHoodCamera() {}
};

}  // namespace vg
