// A light on an object: shines while its object is active and the component enabled. The
// window adds it as a coloured glow; tests and the state report read whether it is on.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace vg {

class Light : public Component {
 public:
  Vector3 color{1, 1, 1};  // linear RGB, 0 to 1
  float intensity = 1.0f;
  float range = 10.0f;     // metres

  bool isOn() const { return isActiveAndEnabled(); }
};

}  // namespace vg
