// A text label.
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace vg {

class Text : public Widget {
 public:
  Text() = default;
  explicit Text(std::string t) : text(std::move(t)) {}
  std::string text;
  // A caption names the value beside it ("Gold" by a balance): hosts draw it smaller and fainter.
  bool caption = false;
};

}  // namespace vg
