// Uniform draws with explicit mappings, so results do not depend on the standard
// library's distribution implementations.
#include "platform/engine/Random.h"

namespace vg {

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t draw;
  do {
    draw = gen_();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

Random Random::Derived(std::uint32_t seed, std::string_view name) {
  // FNV-1a over the seed's bytes and the name: stable across platforms and runs.
  std::uint32_t h = 2166136261u;
  const auto mix = [&h](std::uint8_t byte) { h = (h ^ byte) * 16777619u; };
  for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(seed >> (8 * i)));
  for (char ch : name) mix(static_cast<std::uint8_t>(ch));
  return Random(h);
}

float Random::value() { return static_cast<float>(gen_() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace vg
