// The settings switch for the best run's ghost: shows the kept choice whenever the settings
// open, and keeps a change in the best-runs file (the profile's format has no place for it).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Toggle.h"

namespace vg {

class GhostToggle : public Component {
 public:
  Ref<Toggle> toggle;

  void OnEnable() override;
  void OnValueChanged(bool on);
};

}  // namespace vg
