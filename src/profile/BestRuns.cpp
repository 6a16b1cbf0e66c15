// Best-run records and their JSON form.
#include "profile/BestRuns.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace vg {
namespace {
// Turns best-run records into JSON text and back, and finds a level's record by its text key.
// Decode checks every entry before it returns, so a single bad one rejects the whole set and
// leaves the reason in `why`: a caller gets complete records or none.
constexpr std::size_t kMaxLevels = 10000;

// Accepts digits, one colon, digits, in at most 12 characters. "1:3" passes; ":3", "1:" and "-1:3"
// fail, and so does "1:2:3", whose second colon is not a digit.
bool IsKey(const std::string& key) {
  const auto colon = key.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == key.size() || key.size() > 12) return false;
  for (std::size_t i = 0; i < key.size(); ++i)
    if (i != colon && (key[i] < '0' || key[i] > '9')) return false;
  return true;
}
}  // namespace

std::string BestRuns::Key(int environment, int level) {
  return std::to_string(environment) + ":" + std::to_string(level);
}

const BestRun* BestRuns::Find(int environment, int level) const {
  const auto it = levels.find(Key(environment, level));
  return it == levels.end() ? nullptr : &it->second;
}

std::vector<std::uint8_t> BestRuns::Encode() const {
  nlohmann::json doc = {{"ghost", ghostOn}, {"levels", nlohmann::json::object()}};
  for (const auto& [key, run] : levels) doc["levels"][key] = {{"time", run.time}, {"stars", run.stars}};
  const std::string text = doc.dump(1) + "\n";
  return {text.begin(), text.end()};
}

std::optional<BestRuns> BestRuns::Decode(std::span<const std::uint8_t> bytes, std::string& why) {
  // The last argument turns parse exceptions off; malformed text comes back as a discarded value
  // instead.
  const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  BestRuns runs;
  const auto ghost = doc.find("ghost");
  const auto levels = doc.find("levels");
  if (ghost == doc.end() || !ghost->is_boolean() || levels == doc.end() || !levels->is_object() ||
      levels->size() > kMaxLevels) {
    why = "expected \"ghost\" (true or false) and \"levels\" (an object)";
    return std::nullopt;
  }
  runs.ghostOn = ghost->get<bool>();
  for (const auto& [key, entry] : levels->items()) {
    // For an entry that is not an object, end() stands for "not found", so the test below rejects
    // it before anything is dereferenced.
    const auto time = entry.is_object() ? entry.find("time") : entry.end();
    const auto stars = entry.is_object() ? entry.find("stars") : entry.end();
    if (!IsKey(key) || time == entry.end() || !time->is_number() || stars == entry.end() ||
        !stars->is_number_integer()) {
      why = "levels." + key + ": expected {\"time\": seconds, \"stars\": 0 to 3} under an \"ENV:N\" key";
      return std::nullopt;
    }
    // Ranges are checked on the wide types before narrowing; a star count of 4294967297 would
    // otherwise wrap to 1 and pass.
    const double t = time->get<double>();
    const auto s = stars->get<std::int64_t>();
    if (!std::isfinite(t) || t < 0 || t > 1e6 || s < 0 || s > 3) {
      why = "levels." + key + ": a time from 0 s and 0 to 3 stars";
      return std::nullopt;
    }
    runs.levels[key] = {static_cast<float>(t), static_cast<int>(s)};
  }
  return runs;
}

}  // namespace vg
