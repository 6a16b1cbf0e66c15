// An authoring aid: places a copy of the checkpoint template at a marker, under a parent.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Ref.h"

namespace vg {

class CreateCheckPoint : public Component {
 public:
  Ref<GameObject> parent;
  Prefab clone;
  Ref<GameObject> transformPos;

  // The copy, or null when the marker or the template is missing.
  GameObject* createObject();
};

}  // namespace vg
