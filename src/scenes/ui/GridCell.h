// Marks a widget object that holds a cell of its screen's grid, so the next widget built
// on the screen takes the next free cell. A widget moved to a fixed place gives its cell up.
#pragma once

#include "platform/engine/Component.h"

namespace vg {

class GridCell : public Component {};

}  // namespace vg
