// Path-tracking JSON lookups for the content loader.
#include "content/ContentNode.h"

#include <charconv>
#include <cmath>

namespace vg {
namespace {

// A value as the error shows it: JSON text, cut short.
std::string Show(const nlohmann::json& v) {
  // The replace handler swaps bytes that are not valid UTF-8 for a replacement character. The
  // default strict handler would throw here, in the middle of reporting an error.
  std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // 57 bytes and three dots make exactly 60, so a shown value never exceeds the limit it was
  // tested against.
  if (s.size() > 60) s = s.substr(0, 57) + "...";
  return s;
}

// A float bound as written: the shortest text that reads back as the same float ("0.1").
std::string ShowFloat(float v) {
  char buf[32];
  // Between these limits fixed notation stays short enough for the 32-byte buffer: 1e-4f gives
  // "0.0001". Outside them to_chars may pick an exponent, which keeps 1e30f from becoming 31
  // digits.
  const bool plain = v == 0 || (std::abs(v) >= 1e-4f && std::abs(v) < 1e9f);
  const auto [end, ec] = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                               : std::to_chars(buf, buf + sizeof buf, v);
  std::string s = ec == std::errc() ? std::string(buf, end) : std::to_string(v);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";  // 1000.0, as JSON writes a number with a fraction
  return s;
}

}  // namespace

// Const because it writes to the error list shared by all nodes of a pass, not to the node. For
// path "levels[0].time" in file "a.json" the entry reads "a.json: levels[0].time: missing"; an
// empty path shows as "(top)".
void ContentNode::Fail(std::string_view what) const {
  errors_->push_back((file_.empty() ? std::string() : file_ + ": ") + (path_.empty() ? std::string("(top)") : path_) +
                     ": " + std::string(what));
}

// A missing node answers false without a message, since the lookup that made it has either
// reported it or allowed it. Callers test `node_ &&` first in `ok`, because the argument is
// evaluated before this null check.
bool ContentNode::Is(bool ok, std::string_view expected) const {
  if (!node_) return false;
  if (!ok) Fail("expected " + std::string(expected) + ", found " + node_->type_name());
  return ok;
}

ContentNode ContentNode::operator[](std::string_view key) const {
  const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  // The child still carries its full path but no value, so a chain such as a["b"]["c"] runs on to
  // the reader's default with one error for the whole chain.
  if (!Is(node_ && node_->is_object(), "an object")) return Child(nullptr, childPath);
  auto it = node_->find(key);
  if (it == node_->end()) {
    // Reported through the child, so that the message names the absent member and not the object
    // it should be in.
    Child(nullptr, childPath).Fail("missing");
    return Child(nullptr, childPath);
  }
  return Child(&*it, childPath);
}

ContentNode ContentNode::Optional(std::string_view key) const {
  const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  if (!Is(node_ && node_->is_object(), "an object")) return Child(nullptr, childPath);
  auto it = node_->find(key);
  return Child(it == node_->end() ? nullptr : &*it, childPath);
}

ContentNode ContentNode::Find(std::string_view key) const {
  const std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  if (!node_ || !node_->is_object()) return Child(nullptr, childPath);
  auto it = node_->find(key);
  return Child(it == node_->end() ? nullptr : &*it, childPath);
}

// The returned nodes point into the parsed document and do not copy it, so the document must
// outlive them. A wrong type or entry count gives an empty vector, which lets callers loop over
// the result without a check of their own.
std::vector<ContentNode> ContentNode::Elements(std::size_t minSize, std::size_t maxSize) const {
  std::vector<ContentNode> out;
  if (!Is(node_ && node_->is_array(), "an array")) return out;
  if (node_->size() < minSize || node_->size() > maxSize) {
    Fail("expected " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " entries, found " +
         std::to_string(node_->size()));
    return out;
  }
  for (std::size_t i = 0; i < node_->size(); ++i)
    out.push_back(Child(&(*node_)[i], path_ + "[" + std::to_string(i) + "]"));
  return out;
}

void ContentNode::OnlyKeys(std::initializer_list<std::string_view> known) const {
  // Silent for a value that is not an object: the member lookups that follow report that.
  if (!node_ || !node_->is_object()) return;
  for (const auto& [key, value] : node_->items()) {
    bool found = false;
    for (std::string_view k : known) found = found || key == k;
    // Optional is used here just to build the member's path for the message; the key is known to
    // exist.
    if (!found) Optional(key).Fail("unknown key");
  }
}

// Both bounds must fit in 32 bits, and `max` must not be negative, as it is compared as unsigned.
// The type test looks at how the number is written, so 2.0 is refused where 2 is accepted. A
// refused value answers `min`.
std::int32_t ContentNode::Int(std::int64_t min, std::int64_t max) const {
  if (!Is(node_ && node_->is_number_integer(), "a whole number")) return static_cast<std::int32_t>(min);
  // Unsigned values above the signed range are out of range for every field.
  const bool tooBig = node_->is_number_unsigned() && node_->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
  // Reading 18446744073709551615 as signed would give -1, which a range starting at -5 would
  // accept; `max + 1` stands in so that `v` is out of range as well.
  const std::int64_t v = tooBig ? max + 1 : node_->get<std::int64_t>();
  if (tooBig || v < min || v > max) {
    Fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", found " +
         Show(*node_));
    return static_cast<std::int32_t>(min);
  }
  return static_cast<std::int32_t>(v);
}

float ContentNode::Float(float min, float max) const {
  if (!Is(node_ && node_->is_number(), "a number")) return min;
  // Compared as the float it is stored as: the bounds are floats, and 0.1 as a double lies
  // below 0.1f, so a double compare would refuse a bound written as itself.
  const double v = node_->get<double>();
  const float f = static_cast<float>(v);
  // Both are tested because a double can be finite and still lie beyond what a float holds.
  if (!std::isfinite(v) || !std::isfinite(f) || f < min || f > max) {
    Fail("expected a number from " + ShowFloat(min) + " to " + ShowFloat(max) + ", found " + Show(*node_));
    return min;
  }
  return f;
}

// Does not go through Is and Float, whose fallback is `min`: a missing or refused value must
// answer 1 here, so that callers which divide by it can carry on to the next fault.
float ContentNode::Positive(float max) const {
  if (!node_) return 1;
  if (!node_->is_number()) {
    Fail(std::string("expected a number, found ") + node_->type_name());
    return 1;
  }
  const double v = node_->get<double>();
  if (!std::isfinite(v) || v <= 0) {
    Fail("expected a number above 0, found " + Show(*node_));
    return 1;
  }
  if (v > max) {
    Fail("expected at most " + nlohmann::json(max).dump() + ", found " + Show(*node_));
    return 1;
  }
  return static_cast<float>(v);
}

bool ContentNode::Bool() const {
  if (!Is(node_ && node_->is_boolean(), "true or false")) return false;
  return node_->get<bool>();
}

// Lengths count bytes, not characters, so "é" in UTF-8 takes two. With `allowEmpty` off, an empty
// answer means the value was missing or refused, and Link and OneOf rely on that.
std::string ContentNode::String(std::size_t maxLength, bool allowEmpty) const {
  if (!Is(node_ && node_->is_string(), "a string")) return {};
  const auto& s = node_->get_ref<const std::string&>();
  if ((s.empty() && !allowEmpty) || s.size() > maxLength) {
    Fail("expected a string of " + std::to_string(allowEmpty ? 0 : 1) + " to " + std::to_string(maxLength) +
         " bytes, found " + std::to_string(s.size()));
    return {};
  }
  return s;
}

std::optional<std::string> ContentNode::NullableString(std::size_t maxLength) const {
  // Only a written null gives nullopt. A missing or refused value goes through String and comes
  // back as an empty string inside the optional.
  if (node_ && node_->is_null()) return std::nullopt;
  return String(maxLength);
}

std::string ContentNode::Link() const {
  std::string s = String(2048);
  if (s.empty()) return s;
  const bool web = s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0 || s.rfind("market://", 0) == 0;
  bool clean = true;
  // Without the cast, bytes of 0x80 and above would be negative where char is signed, and would be
  // refused as if they were control characters.
  for (char c : s) clean = clean && static_cast<unsigned char>(c) > 0x20 && c != 0x7f;
  if (!web || !clean) {
    Fail("expected an http, https or market link without spaces, found " + Show(*node_));
    return {};
  }
  return s;
}

std::string ContentNode::OneOf(std::initializer_list<std::string_view> choices) const {
  std::string s = String();
  // An empty string was already handled by String, so no second error is added for the same value.
  if (!node_ || s.empty()) return s;
  std::string list;
  for (std::string_view c : choices) {
    if (s == c) return s;
    // The list for the message grows during the search and is dropped when a choice matches.
    list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  }
  Fail("expected one of " + list + ", found " + Show(*node_));
  return {};
}

}  // namespace vg
