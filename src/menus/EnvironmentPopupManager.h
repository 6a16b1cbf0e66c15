// The environment unlock popup's content: the price of the environment being bought.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"
#include "profile/PlayerDataSerializeable.h"

namespace vg {

class EnvironmentPopupManager : public Component {
 public:
  Ref<Text> requiredCoins;
  // The profile, taken when the popup is shown; owned by the profile store.
  PlayerDataSerializeable* playerData = nullptr;

  void OnEnable() override;
};

}  // namespace vg
