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
};

}  // namespace vg
