// Shared blink routine.
#include "menus/BlinkRoutine.h"

namespace vg {

// Loops show, wait, hide, wait, testing the widget after each wait because it can vanish in the
// meantime.
Routine BlinkWidget(Ref<Widget> widget, float halfPeriod) {
  while (widget) {
    widget->setEnabled(true);
    co_await WaitForSeconds{halfPeriod};
    if (!widget) break;
    widget->setEnabled(false);
    co_await WaitForSeconds{halfPeriod};
  }
}

}  // namespace vg
