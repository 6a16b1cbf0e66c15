// Content errors as one text, one per line, for test failure messages and searches.
#pragma once

#include <string>
#include <vector>

namespace vg::test {

inline std::string Joined(const std::vector<std::string>& errors) {
  std::string s;
  for (const std::string& e : errors) s += e + "\n";
  return s;
}

}  // namespace vg::test
