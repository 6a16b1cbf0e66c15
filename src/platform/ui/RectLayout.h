// Where a widget sits on a canvas of any size: an anchor point given as fractions of the
// canvas (0,0 the top-left corner, 1,1 the bottom-right) and a rectangle offset from it in
// canvas units. A stretched layout spans the whole canvas (backdrops, full-screen overlays).
#pragma once

#include "platform/ui/Rect.h"

namespace vg {

struct RectLayout {
  float anchorX = 0, anchorY = 0;
  Rect offset;
  bool stretch = false;

  Rect Resolve(float canvasWidth, float canvasHeight) const {
    if (stretch) return {0, 0, canvasWidth, canvasHeight};
    return {anchorX * canvasWidth + offset.x, anchorY * canvasHeight + offset.y, offset.width, offset.height};
  }
};

}  // namespace vg
