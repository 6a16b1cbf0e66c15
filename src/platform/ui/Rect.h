// Screen rectangle of a widget, in pixels from the top-left corner.
#pragma once

namespace vg {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  // Larger than any screen: for backdrops and overlays that cover everything.
  static constexpr Rect WholeScreen() { return {0, 0, 100000, 100000}; }
};

}  // namespace vg
