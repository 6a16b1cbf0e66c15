// JSON text from outside, parsed with a bound on how deeply arrays and objects nest. The bound
// is checked while parsing, before the document is built: copying, printing or comparing a
// deeply nested value recurses once per level, and a few hundred kilobytes of brackets would
// run the stack out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vg {

struct BoundedJson {
  nlohmann::json value;  // null when there is an error
  // "(top): not valid JSON: ...", or "<path of the first value too deep>: nested deeper than N
  // levels" with the path written as the content errors write it ("ads.x[0][0]"); empty when parsed.
  std::string error;
  bool tooDeep = false;
};

BoundedJson ParseBoundedJson(std::string_view text, std::size_t maxDepth);

}  // namespace vg
