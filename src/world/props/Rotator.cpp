// The swing's angle from the time swung.
#include "world/props/Rotator.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"

namespace vg {

void Rotator::Update() {
  _Time += engine().time().deltaTime;
  const float angle = _Period != 0 ? std::sin(_Time / _Period) * _Angle : 0.0f;
  gameObject().SetLocalRotation(Quaternion::Euler(0, 0, angle));
}

}  // namespace vg
