// The engine's one seeded generator. Every random draw in the game goes through it, so a
// seed and a script of inputs replay identically.
#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace vg {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
  // A generator of its own for the part called `name`, seeded from `seed` and the name:
  // the same pair always gives the same sequence, and different names unrelated ones.
  static Random Derived(std::uint32_t seed, std::string_view name);
  void InitState(std::uint32_t seed) { gen_.seed(seed); }

  // Integer in [min, max): the upper bound is never returned; an empty range gives min.
  int Range(int min, int max);
  // Float in [min, max], both bounds included.
  float Range(float min, float max);
  // Float in [0, 1].
  float value();

 private:
  std::mt19937 gen_;  // fixed algorithm: the same sequence on every platform
};

}  // namespace vg
