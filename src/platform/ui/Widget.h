// Base of the user-interface widgets: a component with the rectangle that hosts draw and
// hit-test.
#pragma once

#include "platform/engine/Component.h"
#include "platform/ui/Rect.h"

namespace vg {

class Widget : public Component {
 public:
  Rect rect;
  // Drawn and hit-tested only while visible: enabled on an active object.
  bool visible() const { return isActiveAndEnabled(); }
};

}  // namespace vg
