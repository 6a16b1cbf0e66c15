// The authored content files compiled into the binary (every .json under content/), each
// under its name relative to that folder: "game.json", "environments/env1.json", ...
#pragma once

#include <span>
#include <string_view>

namespace vg {

struct BuiltInContentFile {
  std::string_view name;
  std::string_view text;
};

// Sorted by name. Defined in the source that the build generates from content/.
std::span<const BuiltInContentFile> BuiltInContentFiles();

}  // namespace vg
