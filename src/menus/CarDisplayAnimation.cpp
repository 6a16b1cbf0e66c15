// Showroom turn of a garage car.
#include "menus/CarDisplayAnimation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace vg {

void CarDisplayAnimation::Update() {
  GameObject& car = gameObject();
  Vector3 angles = car.eulerAngles();
  angles.y += degreesPerSecond * engine().time().deltaTime;
  car.SetEulerAngles(angles);
}

}  // namespace vg
