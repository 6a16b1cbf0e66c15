// A small builder for hand-made MS-NRBF streams in tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vg::nrbf_test {

// Each call appends at the end and returns the builder, so a chain reads in stream order. Nothing
// is checked, which lets tests build damaged streams too.
struct Bytes {
  std::vector<std::uint8_t> b;

  Bytes& u8(std::uint8_t v) { b.push_back(v); return *this; }
  Bytes& u8s(std::initializer_list<std::uint8_t> vs) { b.insert(b.end(), vs); return *this; }
  Bytes& i32(std::int32_t v) {
    // Low byte first. The cast to unsigned makes the shift of a negative value plain: -1 gives
    // four bytes of FF.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return *this;
  }
  Bytes& f32(float v) {
    std::uint32_t u;
    static_assert(sizeof u == sizeof v);
    __builtin_memcpy(&u, &v, 4);
    return i32(static_cast<std::int32_t>(u));
  }
  Bytes& str(const std::string& s) {
    auto n = static_cast<std::uint32_t>(s.size());
    // Seven bits per byte, lowest group first, with the high bit set while more follow: 1000
    // becomes E8 07. The test comes last so that an empty string still writes its zero byte.
    do {
      std::uint8_t x = n & 0x7F;
      n >>= 7;
      if (n) x |= 0x80;
      b.push_back(x);
    } while (n);
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& raw(const std::vector<std::uint8_t>& more) { b.insert(b.end(), more.begin(), more.end()); return *this; }
  Bytes& header(std::int32_t root, std::int32_t major = 1, std::int32_t minor = 0) {
    return u8(0).i32(root).i32(-1).i32(major).i32(minor);
  }
  Bytes& library(std::int32_t id, const std::string& name) { return u8(0x0C).i32(id).str(name); }
  Bytes& end() { return u8(0x0B); }
  Bytes& ref(std::int32_t id) { return u8(0x09).i32(id); }
  Bytes& string(std::int32_t id, const std::string& s) { return u8(0x06).i32(id).str(s); }
};

}  // namespace vg::nrbf_test
