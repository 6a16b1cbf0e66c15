// Blinking image; the engine stops the routine when the object is deactivated.
#include "menus/BlinkImage.h"

#include "menus/BlinkRoutine.h"

namespace vg {

void BlinkImage::OnEnable() { StartCoroutine(BlinkWidget(flashingText, kHalfPeriod)); }

}  // namespace vg
