// Blinking text; the engine stops the routine when the object is deactivated.
#include "menus/BlinkText.h"

#include "menus/BlinkRoutine.h"

namespace vg {

void BlinkText::OnEnable() { StartCoroutine(BlinkWidget(flashingText, kHalfPeriod)); }

}  // namespace vg
