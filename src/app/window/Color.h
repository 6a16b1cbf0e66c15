// An 8-bit RGBA colour for the window's drawing.
#pragma once

#include <cstdint>

namespace vg {

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;

  static constexpr Color Rgb(std::uint32_t rgb, std::uint8_t alpha = 255) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb),
            alpha};
  }
  // Scales the colour towards black (f < 1) or white (f > 1), keeping alpha.
  constexpr Color Shade(float f) const {
    auto ch = [f](std::uint8_t c) {
      const float v = f <= 1 ? c * f : c + (255 - c) * (f - 1);
      return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
    };
    return {ch(r), ch(g), ch(b), a};
  }
  constexpr Color WithAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
};

}  // namespace vg
