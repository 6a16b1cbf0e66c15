// The player's best runs, kept in a file of their own beside the profile: per level its
// fastest won time and its most stars, and whether the best run's ghost drives beside the
// player. Stored as JSON ({"ghost": true, "levels": {"1:3": {"time": 41.5, "stars": 3}}}).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vg {

struct BestRun {
  float time = 0;  // seconds of the fastest win
  int stars = 0;   // the most stars of any win (0 on a level without a clock to rate)
};

struct BestRuns {
  std::map<std::string, BestRun> levels;  // by Key(environment, level)
  bool ghostOn = true;

  static std::string Key(int environment, int level);
  const BestRun* Find(int environment, int level) const;

  std::vector<std::uint8_t> Encode() const;
  // The records, or why the bytes are not valid ones.
  static std::optional<BestRuns> Decode(std::span<const std::uint8_t> bytes, std::string& why);
};

}  // namespace vg
