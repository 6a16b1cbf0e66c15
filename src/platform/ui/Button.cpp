// Button clicks.
#include "platform/ui/Button.h"

namespace vg {

bool Button::Click() {
  if (!IsInteractable()) return false;
  // A listener may add or remove listeners, or destroy the button: iterate a copy.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
  return true;
}

}  // namespace vg
