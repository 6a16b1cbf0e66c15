// Loading the authored content: parses the JSON text and checks every field. Each section
// is read by its own function, and sections it does not know are left alone, so new
// sections can be added without touching the others.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"

namespace vg {

// The built-in content (content/game.json compiled into the binary).
std::string_view DefaultContentJson();

struct ContentResult {
  std::optional<GameContent> content;  // set only when there are no errors
  std::vector<std::string> errors;     // "path: what is wrong", in document order

  // The errors as one message, one per line.
  std::string Message() const;
};

inline constexpr std::size_t kMaxContentBytes = 4u << 20;
// Arrays and objects nested deeper than this are refused while parsing; the game's own
// content goes about a dozen levels deep.
inline constexpr std::size_t kMaxContentDepth = 32;

ContentResult LoadContent(std::string_view json);
// Reads a content file; a file that cannot be read is an error like any other.
ContentResult LoadContentFile(const std::string& path);

}  // namespace vg
