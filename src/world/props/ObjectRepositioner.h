// A scenery marker kept for the level files' shape; it moves nothing.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class ObjectRepositioner : public Component {};

}  // namespace vg
