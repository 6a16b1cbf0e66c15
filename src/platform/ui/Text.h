// A text label.
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace vg {

// Where a text line stands in its rectangle.
enum class TextAlign { Centre, Left, Right };

class Text : public Widget {
 public:
  Text() = default;
  explicit Text(std::string t) : text(std::move(t)) {}
  std::string text;
  // A caption names the value beside it ("Gold" by a balance): hosts draw it smaller and fainter.
  bool caption = false;
  TextAlign align = TextAlign::Centre;
};

}  // namespace vg
