// JSON text from outside, parsed with a bound on how deeply arrays and objects nest and on
// how many there are, and with duplicate keys refused. One linear pass over the text's
// structure checks these before the document is built: copying, printing or comparing a
// deeply nested value recurses once per level, a few hundred kilobytes of brackets would run
// the stack out, and a key given twice would silently keep only its last value.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vg {

// Arrays and objects one text may hold: the game's content files hold a few thousand.
inline constexpr std::size_t kMaxJsonContainers = 200000;

struct BoundedJson {
  nlohmann::json value;  // null when there are errors
  // "(top): not valid JSON: ...", "<path of the first value too deep>: nested deeper than N
  // levels" with the path written as the content errors write it ("ads.x[0][0]"), or one
  // "<path>: the key ... is given twice" per repeated key; empty when parsed.
  std::vector<std::string> errors;
  bool tooDeep = false;
};

BoundedJson ParseBoundedJson(std::string_view text, std::size_t maxDepth);

}  // namespace vg
