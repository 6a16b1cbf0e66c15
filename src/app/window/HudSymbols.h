// Symbols for the driving controls, drawn from flat shapes instead of art: arrows for
// steering, pedals for gas and brake, a flame for the nitro, a lever for the handbrake and a
// wheel for the steering wheel. The controls' sprites name them.
#pragma once

#include <string_view>

#include "app/window/Color.h"
#include "platform/ui/Rect.h"

namespace vg {

class UiRenderer;

namespace HudSymbols {
// Draws the symbol of `sprite` filling `r` (window pixels); false when the sprite has none.
bool Draw(UiRenderer& ui, std::string_view sprite, const Rect& r, bool pressed);
}  // namespace HudSymbols

}  // namespace vg
