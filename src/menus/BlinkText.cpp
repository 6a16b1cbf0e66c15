// Blinking text; the engine stops the routine when the object is deactivated.
#include "menus/BlinkText.h"

namespace vg {

void BlinkText::OnEnable() { StartCoroutine(Blink()); }

Routine BlinkText::Blink() {
  while (flashingText) {
    flashingText->setEnabled(true);
    co_await WaitForSeconds{kHalfPeriod};
    if (!flashingText) break;
    flashingText->setEnabled(false);
    co_await WaitForSeconds{kHalfPeriod};
  }
}

}  // namespace vg
