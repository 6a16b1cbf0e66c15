// The engine's one seeded generator. Every random draw in the game goes through it, so a
// seed and a script of inputs replay identically.
#pragma once

#include <cstdint>
#include <random>

namespace vg {

class Random {
 public:
  explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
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
