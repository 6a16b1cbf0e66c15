// Evaluation of script expectations.
#include "app/commands/Expectation.h"

#include <cctype>
#include <charconv>

#include "content/BoundedJson.h"

namespace vg {
namespace {

// Checks one `PATH OP VALUE` expression against a JSON state. CheckExpectation cuts the text into
// its three parts, and ResolvePath walks the state one step at a time, with NextToken taking each
// step off the front of the path. A malformed path is told apart from a missing one by the error
// text, which is filled only for the first. The value is parsed as JSON with a depth limit and
// falls back to a plain string, and then the operator decides.
constexpr std::size_t kMaxValueDepth = 32;

// A value as a message shows it; a script's bytes need not be UTF-8, and dump() would throw.
std::string Shown(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// Splits "a.b[2].\"c.d\"" into the steps a, b, [2], c.d. A negative index counts from the end.
bool NextToken(std::string_view& path, std::string& key, long& index, bool& isIndex, std::string* error) {
  // The path must not be empty, since front() is read at once; ResolvePath's loop ensures that.
  // `error` must not be null here, and `key` or `index` is set according to isIndex.
  isIndex = false;
  if (path.front() == '[') {
    const auto close = path.find(']');
    if (close == std::string_view::npos) return *error = "missing ']' in path", false;
    const std::string_view digits = path.substr(1, close - 1);
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole text between the brackets must be a number, so "[]" and "[1x]" are errors. A minus
    // sign is accepted.
    if (ec != std::errc{} || p != digits.data() + digits.size()) return *error = "bad index in path", false;
    isIndex = true;
    path.remove_prefix(close + 1);
  } else if (path.front() == '"') {
    const auto close = path.find('"', 1);
    if (close == std::string_view::npos) return *error = "missing closing quote in path", false;
    // The key runs to the next quote with no escapes, so dots, brackets and spaces are taken as
    // they are, but a key that holds a quote cannot be written.
    key = std::string(path.substr(1, close - 1));
    path.remove_prefix(close + 1);
  } else {
    const auto end = path.find_first_of(".[");
    key = std::string(path.substr(0, end));
    path.remove_prefix(end == std::string_view::npos ? path.size() : end);
  }
  // Drops the one dot between steps. In "a.b[2]" the first call leaves "b[2]"; the second stops at
  // the bracket and leaves "[2]".
  if (!path.empty() && path.front() == '.') path.remove_prefix(1);
  return true;
}

}  // namespace

// The casts matter: isspace is undefined for negative values, which bytes above 127 can be where
// char is signed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// An empty path gives the state itself. The result points into `state`, so it is valid only while
// that object lives unchanged. `error` is not cleared here; a caller that tells malformed from
// missing must pass an empty string.
const nlohmann::json* ResolvePath(const nlohmann::json& state, std::string_view path, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  const nlohmann::json* at = &state;
  while (!path.empty()) {
    std::string key;
    long index = 0;
    bool isIndex = false;
    if (!NextToken(path, key, index, isIndex, error)) return nullptr;
    if (isIndex) {
      if (!at->is_array()) return nullptr;
      const long size = static_cast<long>(at->size());
      // With 3 items, [-1] becomes 2, the last one, while [-4] becomes -1 and counts as missing.
      if (index < 0) index += size;
      if (index < 0 || index >= size) return nullptr;
      at = &(*at)[static_cast<std::size_t>(index)];
    } else {
      if (!at->is_object()) return nullptr;
      const auto it = at->find(key);
      if (it == at->end()) return nullptr;
      at = &*it;
    }
  }
  return at;
}

ExpectResult CheckExpectation(const nlohmann::json& state, std::string_view expression) {
  expression = Trim(expression);
  // The path may hold quoted parts with spaces; it ends at the first space outside quotes.
  std::size_t cut = 0;
  // Quotes only toggle the flag and stay in the path for NextToken to read. An unclosed quote
  // swallows the rest, which leaves no operator and gives the usage message.
  bool quoted = false;
  for (; cut < expression.size(); ++cut) {
    if (expression[cut] == '"') quoted = !quoted;
    if (!quoted && std::isspace(static_cast<unsigned char>(expression[cut]))) break;
  }
  const std::string_view path = expression.substr(0, cut);
  std::string_view rest = Trim(expression.substr(cut));
  const auto opEnd = rest.find_first_of(" \t");
  const std::string op(rest.substr(0, opEnd));
  const std::string_view valueText = opEnd == std::string_view::npos ? "" : Trim(rest.substr(opEnd));
  if (path.empty() || op.empty()) return {false, "expect needs PATH OP VALUE"};

  std::string error;
  const nlohmann::json* actual = ResolvePath(state, path, &error);
  // Must come before the operators: a malformed path also resolves to null, and `absent` would
  // otherwise pass on a typing error.
  if (!error.empty()) return {false, error};
  if (op == "exists") return {actual != nullptr, actual ? "" : std::string(path) + " does not exist"};
  if (op == "absent") return {actual == nullptr, actual ? std::string(path) + " exists: " + Shown(*actual) : ""};

  // Bounded, since printing or comparing a deeply nested value recurses once per level.
  BoundedJson parsed = ParseBoundedJson(valueText, kMaxValueDepth);
  if (parsed.tooDeep)
    return {false, "expect needs a VALUE nested at most " + std::to_string(kMaxValueDepth) + " levels"};
  // Text that is not JSON is compared as a string, so Play and "Play" mean the same. A bare 5 is a
  // number; to match the text "5" the script must quote it.
  nlohmann::json expected = parsed.errors.empty() ? std::move(parsed.value) : nlohmann::json(std::string(valueText));
  // From here on a missing value fails whatever the operator, != included.
  if (!actual) return {false, std::string(path) + " does not exist"};

  bool ok = false;
  if (op == "==") ok = *actual == expected;
  else if (op == "!=") ok = *actual != expected;
  else if (op == "<" || op == "<=" || op == ">" || op == ">=") {
    if (!actual->is_number() || !expected.is_number())
      return {false, std::string(path) + " " + op + " needs numbers, got " + Shown(*actual)};
    // Both sides are compared as doubles, so integers beyond 2^53 may lose their last digits.
    const double a = actual->get<double>(), b = expected.get<double>();
    ok = op == "<" ? a < b : op == "<=" ? a <= b : op == ">" ? a > b : a >= b;
  } else if (op == "contains") {
    // Looks for a substring in a string, an equal item in an array, or a key in an object. Other
    // pairings leave ok false: a text holding "100" does not contain the bare number 100, only the
    // quoted one.
    if (actual->is_string() && expected.is_string())
      ok = actual->get<std::string>().find(expected.get<std::string>()) != std::string::npos;
    else if (actual->is_array())
      for (const auto& item : *actual) ok = ok || item == expected;
    else if (actual->is_object() && expected.is_string())
      ok = actual->contains(expected.get<std::string>());
  } else {
    return {false, "unknown operator '" + op + "'"};
  }
  if (ok) return {true, {}};
  return {false, std::string(path) + " is " + Shown(*actual) + ", expected " + op + " " + Shown(expected)};
}

}  // namespace vg
