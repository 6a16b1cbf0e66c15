// `expect PATH OP VALUE` over the host's JSON state. PATH is dotted ("profile.PlayerGold"),
// with "quoted" keys for names that hold dots and [N] for array items. OP is one of
// == != < <= > >= contains exists absent. VALUE is JSON, or else taken as a string.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vg {

struct ExpectResult {
  bool ok = false;
  std::string message;  // why it failed, or why the expectation is malformed
};

ExpectResult CheckExpectation(const nlohmann::json& state, std::string_view expression);

// The text without leading and trailing white space.
std::string_view Trim(std::string_view s);

// Resolves a dotted path; null pointer when it does not exist.
const nlohmann::json* ResolvePath(const nlohmann::json& state, std::string_view path, std::string* error);

}  // namespace vg
