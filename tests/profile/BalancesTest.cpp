// Balance arithmetic holds at both int32 limits, whatever a save holds.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "profile/Balances.h"

namespace vg {
namespace {

TEST(Balances, SumsAndDifferencesHoldAtTheLimits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t a, b, sum, difference;
  };
  const Case cases[] = {
      {2147483547, 618, kMax, 2147482929},  // a results-screen reward near the top
      {kMax, kMax, kMax, 0},
      {kMin, -1, kMin, kMin + 1},
      {-5, kMin, kMin, 2147483643},
      {0, kMin, kMin, kMax},  // 0 - kMin is one past the top
      {1500, 2000, 3500, -500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(AddClamped(c.a, c.b), c.sum);
    EXPECT_EQ(SubtractClamped(c.a, c.b), c.difference);
  }
}

}  // namespace
}  // namespace vg
