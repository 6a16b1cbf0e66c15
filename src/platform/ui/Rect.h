// Screen rectangle of a widget, in pixels from the top-left corner.
#pragma once

namespace vg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
};

}  // namespace vg
