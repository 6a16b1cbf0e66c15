// Blinking image; the engine stops the routine when the object is deactivated.
#include "menus/BlinkImage.h"

namespace vg {

void BlinkImage::OnEnable() { StartCoroutine(Blink()); }

Routine BlinkImage::Blink() {
  while (flashingText) {
    flashingText->setEnabled(true);
    co_await WaitForSeconds{kHalfPeriod};
    if (!flashingText) break;
    flashingText->setEnabled(false);
    co_await WaitForSeconds{kHalfPeriod};
  }
}

}  // namespace vg
