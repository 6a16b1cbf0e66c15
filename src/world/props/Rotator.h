// A prop that swings like a pendulum about its local z axis: _Angle degrees either way,
// one radian of the sine per _Period seconds.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class Rotator : public Component {
 public:
  float _Angle = 0;   // degrees
  float _Period = 1;  // seconds; 0 holds the prop still
  float _Time = 0;    // seconds swung so far

  void Update() override;
};

}  // namespace vg
