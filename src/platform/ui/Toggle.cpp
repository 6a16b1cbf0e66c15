// Toggle state changes.
#include "platform/ui/Toggle.h"

namespace vg {

void Toggle::SetIsOn(bool value) {
  if (isOn_ == value) return;
  isOn_ = value;
  // Iterates a copy, since a listener may call AddListener and reallocate listeners_; isOn()
  // already reads the new value.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l(value);
}

bool Toggle::Click() {
  if (!interactable || !visible()) return false;
  SetIsOn(!isOn_);
  return true;
}

}  // namespace vg
