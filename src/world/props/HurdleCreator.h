// Places one copy of a scene-set vehicle (a parked obstacle) at its own pose when it starts.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace vg {

class HurdleCreator : public Component {
 public:
  Prefab eneyVehicle;  // the template to copy
  Ref<GameObject> created;

  void Start() override;
};

}  // namespace vg
