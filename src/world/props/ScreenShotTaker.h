// A scenery marker kept for the level files' shape; screenshots come from the hosts.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class ScreenShotTaker : public Component {};

}  // namespace vg
