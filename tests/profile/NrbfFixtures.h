// Reads a save-file fixture that the real serializer wrote (tests/fixtures/nrbf).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vg {

inline std::vector<std::uint8_t> readFixture(const std::string& name) {
  std::ifstream in(std::string(VG_SOURCE_DIR) + "/tests/fixtures/nrbf/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing fixture " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vg
