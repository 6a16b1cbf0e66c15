// A trigger volume in which AI cars keep to `targetSpeed` (in the cars' speed unit,
// metres per second x 3); the container lists the zones for editing only.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class VelkBrakeZone : public Component {
 public:
  float targetSpeed = 50;
};

class VelkBrakeZonesContainer : public Component {
 public:
  std::vector<Ref<GameObject>> brakeZones;
};

}  // namespace vg
