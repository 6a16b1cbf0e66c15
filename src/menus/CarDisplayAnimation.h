// The showroom animation of a garage car: while switched on, the car turns slowly on its
// spot. The garage switches it on when it brings the car on show.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class CarDisplayAnimation : public Component {
 public:
  float degreesPerSecond = 20.0f;

  void Update() override;
};

}  // namespace vg
