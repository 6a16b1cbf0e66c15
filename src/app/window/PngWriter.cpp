// PNG output through libpng.
#include "app/window/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace vg {

// Checks the buffer, opens the target and has libpng encode it row by row as 8-bit RGBA. The file
// closes itself on every return, while the libpng structs are freed by hand on each path.
std::string WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widening before multiplying keeps the byte count out of int; 1920 by 1080 needs 8294400 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
    return "no pixels to write";
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "libpng cannot start";
  }
  // With no error handler given, libpng reports a failure by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "cannot encode " + path;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, rgba.data() + static_cast<std::size_t>(y) * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail only now, and the closing deleter's result goes unseen.
  if (std::fflush(file.get()) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return {};
}

}  // namespace vg
