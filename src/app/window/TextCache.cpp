// SDL_ttf text into GL textures.
#include "app/window/TextCache.h"

#include <algorithm>
#include <array>

#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <string>

namespace vg {
namespace {
constexpr std::int64_t kKeepFrames = 300;  // about five seconds at 60 frames per second
}

// Needs the GL context current and SDL_ttf still running. A line that failed to render holds
// texture 0, which glDeleteTextures ignores.
TextCache::~TextCache() {
  for (auto& [size, lines] : lines_)
    for (auto& [text, entry] : lines) glDeleteTextures(1, &entry.line.texture);
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
}

std::string TextCache::FindFont() {
  for (const char* f : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
    // With the error_code overload a file system error reads as false instead of throwing, and the
    // next path is tried.
    std::error_code ec;
    if (std::filesystem::is_regular_file(f, ec)) return f;
  }
  return {};
}

std::string TextCache::Init(std::string fontFile) {
  fontFile_ = std::move(fontFile);
  // Opening one size proves the file usable; that font then stays cached for size 16.
  if (!Font(16)) return "cannot open the font " + fontFile_ + ": " + TTF_GetError();
  return {};
}

TTF_Font* TextCache::Font(int pixelSize) {
  auto it = fonts_.find(pixelSize);
  if (it != fonts_.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
  // A failed open is not stored, so the next call for this size tries again.
  if (font) fonts_.emplace(pixelSize, font);
  return font;
}

int TextCache::Measure(std::string_view text, int pixelSize) {
  TTF_Font* font = text.empty() ? nullptr : Font(pixelSize);
  if (!font) return 0;
  // Null-terminated on the stack, so measuring allocates nothing.
  std::array<char, 1025> buffer{};
  // One byte is left for the terminator: a 3000-byte text copies 1024 bytes, and the zeroed buffer
  // ends the string.
  const std::size_t n = std::min(text.size(), buffer.size() - 1);
  std::copy_n(text.data(), n, buffer.data());
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, buffer.data(), &w, &h) == 0 ? w : 0;
}

const TextCache::Line& TextCache::Get(std::string_view text, int pixelSize) {
  if (text.empty()) return empty_;
  Lines& lines = lines_[pixelSize];
  // The transparent hash lets a string_view be looked up directly, so a hit builds no std::string.
  if (auto it = lines.find(text); it != lines.end()) {
    it->second.lastUsed = frame_;
    return it->second.line;
  }
  Entry entry;
  entry.lastUsed = frame_;
  if (TTF_Font* font = Font(pixelSize)) {
    const std::string s(text);
    if (SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, s.c_str(), SDL_Color{255, 255, 255, 255})) {
      // Converted to bytes in R, G, B, A order whatever the surface's native layout.
      if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0)) {
        glGenTextures(1, &entry.line.texture);
        glBindTexture(GL_TEXTURE_2D, entry.line.texture);
        // GL counts this in pixels and the pitch is in bytes: a pitch of 416 gives 104, even for a
        // text 101 pixels wide. It is context state, hence the reset to 0 after the upload.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        entry.line.width = rgba->w;
        entry.line.height = rgba->h;
        SDL_FreeSurface(rgba);
      }
      SDL_FreeSurface(rendered);
    }
  }
  // Failures are stored too, with texture 0, so they are not rendered anew each frame. Map nodes
  // do not move, so the returned reference holds until EndFrame erases the entry.
  return lines.emplace(std::string(text), entry).first->second.line;
}

void TextCache::EndFrame() {
  ++frame_;
  // Sweeping every 60th frame means an unused line goes 301 to 360 frames after its last use: one
  // last drawn in frame 10 survives the sweep at 300 and goes at 360.
  if (frame_ % 60 != 0) return;
  for (auto& [size, lines] : lines_)
    for (auto it = lines.begin(); it != lines.end();) {
      if (frame_ - it->second.lastUsed > kKeepFrames) {
        glDeleteTextures(1, &it->second.line.texture);
        it = lines.erase(it);
      } else {
        ++it;
      }
    }
}

}  // namespace vg
