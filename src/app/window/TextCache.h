// Text drawn with SDL_ttf: each distinct string at each pixel size is rendered once into a
// texture and kept while it is drawn; textures unused for a few seconds are released.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace vg {

class TextCache {
 public:
  struct Line {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels
  };

  TextCache() = default;
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Opens the font file; returns an error text, empty on success. Needs TTF_Init done.
  std::string Init(std::string fontFile);
  // The line's texture at this pixel size (texture 0 for an empty string or a failure).
  const Line& Get(std::string_view text, int pixelSize);
  // The width in pixels the text would take at this size, without rendering it (0 on a failure;
  // a text past 1 KiB is measured by its first KiB).
  int Measure(std::string_view text, int pixelSize);
  // Releases what was not drawn lately; call once per frame.
  void EndFrame();

  // The first usable font of the Debian font packages, or empty.
  static std::string FindFont();

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  struct Entry {
    Line line;
    std::int64_t lastUsed = 0;
  };
  using Lines = std::unordered_map<std::string, Entry, Hash, std::equal_to<>>;
  TTF_Font* Font(int pixelSize);

  std::string fontFile_;
  std::map<int, TTF_Font*> fonts_;
  std::map<int, Lines> lines_;  // by pixel size
  std::int64_t frame_ = 0;
  Line empty_;
};

}  // namespace vg
