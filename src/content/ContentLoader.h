// Loading the authored content: game.json (profile, ads, links, layers, vehicles, ...) and
// the environment files it names, one per environment with its levels and tracks. Every
// field is checked; each section is read by its own function, and sections it does not
// know are left alone, so new sections can be added without touching the others.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"

namespace vg {

// The built-in content as one document: game.json with each environment file it names
// written in its place (game.json's "environments" may hold either), for tools and tests
// that edit a copy.
std::string_view DefaultContentJson();

// The text of a file that game.json names, or why it cannot be read.
struct ContentFileText {
  std::optional<std::string> text;
  std::string error;
};
using ContentFileReader = std::function<ContentFileText(const std::string& name)>;

struct ContentResult {
  std::optional<GameContent> content;  // set only when there are no errors
  std::vector<std::string> errors;     // "path: what is wrong", in document order

  // The errors as one message, one per line.
  std::string Message() const;
};

// Each file; and all of them together.
inline constexpr std::size_t kMaxContentBytes = 4u << 20;
inline constexpr std::size_t kMaxContentTotalBytes = 16u << 20;
inline constexpr std::size_t kMaxEnvironments = 100;
// Arrays and objects nested deeper than this are refused while parsing; the game's own
// content goes about a dozen levels deep.
inline constexpr std::size_t kMaxContentDepth = 32;

// game.json's text; the files it names are read by `read`, or from the built-in ones.
ContentResult LoadContent(std::string_view json, const ContentFileReader& read);
ContentResult LoadContent(std::string_view json);
// The built-in content, faults named by file as for files on disk.
ContentResult LoadBuiltInContent();
// Reads game.json from `path`, and the files it names from its folder; a file that cannot
// be read is an error like any other.
ContentResult LoadContentFile(const std::string& path);

}  // namespace vg
