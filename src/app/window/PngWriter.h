// Writes RGBA pixels as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vg {

// `rgba` holds rows top to bottom, 4 bytes a pixel. Returns an error text, empty on success.
std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace vg
