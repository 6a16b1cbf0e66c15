// Base of the user-interface widgets: a component with the rectangle that hosts draw and
// hit-test, and optionally the layout that places that rectangle on a canvas of any size.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RectLayout.h"

namespace vg {

class Widget : public Component {
 public:
  Rect rect;
  // When set, LayoutCanvas places `rect` from it. A widget without one on an object whose
  // other widget has one shares that widget's rectangle (a button's label and image).
  std::optional<RectLayout> layout;
  // Drawn and hit-tested only while visible: enabled on an active object.
  bool visible() const { return isActiveAndEnabled(); }

 private:
  friend void LayoutCanvas(const std::vector<GameObject*>&, float, float);
  // For a widget placed by its rectangle alone: that rectangle as its code last set it (on
  // the reference canvas), and where the layout then put it.
  Rect authored_, placed_;
  bool placedOnce_ = false;
};

}  // namespace vg
