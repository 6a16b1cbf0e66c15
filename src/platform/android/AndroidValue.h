// Values that cross the bridge to Android's platform classes: nothing (Java null), a
// string, or a handle to a Java object that the bridge holds.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vg {

struct AndroidObject {
  std::uint64_t handle = 0;  // 0: null
  explicit operator bool() const { return handle != 0; }
  bool operator==(const AndroidObject&) const = default;
};

using AndroidValue = std::variant<std::monostate, std::string, AndroidObject>;

inline const std::string* AsString(const AndroidValue& v) { return std::get_if<std::string>(&v); }
inline AndroidObject AsObject(const AndroidValue& v) {
  const AndroidObject* o = std::get_if<AndroidObject>(&v);
  return o ? *o : AndroidObject{};
}

}  // namespace vg
