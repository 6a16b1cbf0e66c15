// A screen that hides another object when it opens and quits the application on the back key.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace vg {

class OnBack : public Component {
 public:
  Ref<GameObject> back;

  void OnEnable() override;
  void Update() override;
};

}  // namespace vg
