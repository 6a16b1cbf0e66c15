// A terrain marker kept for the level files' shape; the ground is not varied at run time.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class TerrainRand : public Component {};

}  // namespace vg
