// One environment button's price and lock overlay, set each time the button is shown.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace vg {

class EnvironmentLockController : public Component {
 public:
  int EnvironmentId = 1;  // the environment number of the button
  Ref<GameObject> lockOverLay;
  Ref<Text> priceText;

  void OnEnable() override;
};

}  // namespace vg
