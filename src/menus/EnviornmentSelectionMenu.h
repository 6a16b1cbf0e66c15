// The environment choice in level mode: an unlocked environment loads its driving scene,
// a locked one opens the unlock popup (or the out-of-cash popup when gold is short), and
// the unlock popup's confirmation pays, saves and loads.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace vg {

class MainMenuManager;

class EnviornmentSelectionMenu : public Component {
 public:
  Ref<MainMenuManager> menuManger;

  // Bound to the environment buttons, each with its number.
  void SelectEnviornMent(int id);
  // Bound to the confirm button of the unlock popup.
  void UnlockEnviornment();
};

}  // namespace vg
