// An image: a named sprite, drawn filled to a fraction (bars and radial fills).
#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace vg {

class Image : public Widget {
 public:
  Image() = default;
  explicit Image(std::string s) : sprite(std::move(s)) {}
  std::string sprite;
  float fillAmount = 1.0f;  // 0 to 1
  // A raycast target takes the taps that land on it, so widgets drawn before it (earlier in
  // the hierarchy) cannot be tapped through it: a popup's full-screen backdrop is one.
  bool raycastTarget = false;
};

}  // namespace vg
