// The blink both blinking components run: the widget shown for halfPeriod, hidden for
// halfPeriod, in game time, until the widget is gone or the owner's object is deactivated.
#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Widget.h"

namespace vg {

Routine BlinkWidget(Ref<Widget> widget, float halfPeriod);

}  // namespace vg
