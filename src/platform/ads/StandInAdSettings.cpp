// Parsing of the stand-in networks' settings. Every value is checked and bounded.
#include "platform/ads/StandInAdSettings.h"

#include <charconv>
#include <cmath>

namespace vg {
namespace {

// Turns one key and its text value into a change of one StandInAdSettings field.
// ApplyStandInAdSetting walks a chain of key names, hands the text to the parser for that kind of
// value, and turns a refusal into an Invalid result whose message names the key. The parsers
// assign their output only once the whole value has passed, so a refused value leaves the field as
// it was. Keys and words match exactly: case counts and blanks are not trimmed. The limits below
// are also spelled out in the error texts, so the two must change together.
constexpr double kMaxSeconds = 3600;
constexpr std::size_t kMaxPlacements = 16;
constexpr std::size_t kMaxText = 128;

AdSettingResult Invalid(std::string_view key, std::string_view expected) {
  return {AdSettingOutcome::Invalid, "ads setting '" + std::string(key) + "' needs " + std::string(expected)};
}

bool ParseFill(std::string_view v, bool& out) {
  if (v == "fill" || v == "true" || v == "yes" || v == "1") return out = true, true;
  if (v == "nofill" || v == "false" || v == "no" || v == "0") return out = false, true;
  return false;
}

bool ParseBool(std::string_view v, bool& out) {
  if (v == "true" || v == "yes" || v == "1") return out = true, true;
  if (v == "false" || v == "no" || v == "0") return out = false, true;
  return false;
}

// The end pointer must reach the end of the text, so "1.5s" is refused: parsing stops at the "s".
// from_chars also accepts "nan", which would pass both range comparisons because they are false
// for it; the isfinite test stops it.
bool ParseDouble(std::string_view v, double lo, double hi, double& out) {
  double d = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
  if (ec != std::errc{} || p != v.data() + v.size() || !std::isfinite(d) || d < lo || d > hi) return false;
  out = d;
  return true;
}

// Length is counted in bytes. The cast matters where char is signed: bytes of 0x80 and above, as
// in UTF-8 names, would otherwise be negative and be refused as control characters.
bool ValidName(std::string_view v) {
  if (v.empty() || v.size() > kMaxText) return false;
  for (char c : v)
    if (static_cast<unsigned char>(c) < 0x21 || c == ',') return false;
  return true;
}

// An empty value gives an empty list. "a,b" yields two names and "a," just one, since nothing is
// left after the comma, while "a,,b" fails on its empty middle item. Duplicates are kept.
bool ParsePlacements(std::string_view v, std::vector<std::string>& out) {
  std::vector<std::string> list;
  while (!v.empty()) {
    const std::size_t comma = v.find(',');
    const std::string_view item = v.substr(0, comma);
    if (!ValidName(item) || list.size() == kMaxPlacements) return false;
    list.emplace_back(item);
    v = comma == std::string_view::npos ? std::string_view{} : v.substr(comma + 1);
  }
  out = std::move(list);
  return true;
}

}  // namespace

AdSettingResult ApplyStandInAdSetting(StandInAdSettings& s, std::string_view key, std::string_view v) {
  const char* fillForms = "fill or nofill";
  if (key == "banner") return ParseFill(v, s.bannerFills) ? AdSettingResult{} : Invalid(key, fillForms);
  if (key == "interstitial") return ParseFill(v, s.interstitialFills) ? AdSettingResult{} : Invalid(key, fillForms);
  if (key == "sdk_video") return ParseFill(v, s.sdkVideoFills) ? AdSettingResult{} : Invalid(key, fillForms);
  if (key == "video") return ParseFill(v, s.videoFills) ? AdSettingResult{} : Invalid(key, fillForms);
  if (key == "rewarded") return ParseFill(v, s.rewardedFills) ? AdSettingResult{} : Invalid(key, fillForms);
  if (key == "load_seconds")
    return ParseDouble(v, 0, kMaxSeconds, s.loadSeconds) ? AdSettingResult{} : Invalid(key, "seconds from 0 to 3600");
  if (key == "show_seconds")
    return ParseDouble(v, 0, kMaxSeconds, s.showSeconds) ? AdSettingResult{} : Invalid(key, "seconds from 0 to 3600");
  if (key == "fill_rate")
    return ParseDouble(v, 0, 1, s.fillRate) ? AdSettingResult{} : Invalid(key, "a fraction from 0 to 1");
  if (key == "video_result") {
    if (v == "finished") s.videoEnding = ShowResult::Finished;
    else if (v == "skipped") s.videoEnding = ShowResult::Skipped;
    else if (v == "failed") s.videoEnding = ShowResult::Failed;
    else return Invalid(key, "finished, skipped or failed");
    return {};
  }
  if (key == "seed") {
    std::uint32_t seed = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
    // 4294967296 is refused through ec as out of range, and a minus sign does not parse for an
    // unsigned type.
    if (v.empty() || ec != std::errc{} || p != v.data() + v.size()) return Invalid(key, "a whole number from 0 to 4294967295");
    s.seed = seed;
    return {};
  }
  if (key == "supported") return ParseBool(v, s.supported) ? AdSettingResult{} : Invalid(key, "true or false");
  if (key == "leave_app") return ParseBool(v, s.leavesApplication) ? AdSettingResult{} : Invalid(key, "true or false");
  if (key == "failure_message") {
    // Only the length is checked, so blanks, commas and an empty message are accepted here.
    if (v.size() > kMaxText) return Invalid(key, "at most 128 characters");
    s.failureMessage = std::string(v);
    return {};
  }
  if (key == "default_placement") {
    if (!ValidName(v)) return Invalid(key, "a placement name without spaces or commas");
    s.defaultPlacement = std::string(v);
    return {};
  }
  if (key == "placements")
    return ParsePlacements(v, s.placements) ? AdSettingResult{} : Invalid(key, "up to 16 comma-separated placement names");
  return {AdSettingOutcome::UnknownKey, "unknown ads setting '" + std::string(key) + "'"};
}

}  // namespace vg
