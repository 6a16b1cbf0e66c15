// Parsing and checking of the advertising settings.
#include "services/AdSettings.h"

#include <cctype>

namespace vg {
namespace {

constexpr std::size_t kMaxIdentifier = 128;

// Accepts the bytes 0x21 to 0x7e, that is ASCII without the space and control characters. The
// message in ApplyAdSetting spells out the 128, so change both together.
bool PrintableIdentifier(std::string_view v) {
  if (v.empty() || v.size() > kMaxIdentifier) return false;
  for (char c : v)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e) return false;
  return true;
}

bool HexDigits(std::string_view v, std::size_t n) {
  if (v.size() != n) return false;
  // The cast is needed because std::isxdigit is undefined for negative values, which a plain char
  // can hold.
  for (char c : v)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string Needs(std::string_view key, std::string_view what) {
  return "ads setting '" + std::string(key) + "' needs " + std::string(what);
}

}  // namespace

std::string ApplyAdSetting(AdSettings& s, std::string_view key, std::string_view v) {
  auto identifier = [&](std::string& field) {
    if (!PrintableIdentifier(v)) return Needs(key, "1 to 128 printable characters without spaces");
    field = std::string(v);
    return std::string();
  };
  if (key == "game_id") return identifier(s.gameId);
  if (key == "banner_id") return identifier(s.bannerUnitId);
  if (key == "interstitial_id") return identifier(s.interstitialUnitId);
  if (key == "video_id") return identifier(s.videoUnitId);
  if (key == "test_device") {
    if (!HexDigits(v, 16)) return Needs(key, "16 hexadecimal digits");
    s.testDevice = std::string(v);
    return {};
  }
  if (key == "test_mode") {
    // The spelling is exact, so "True" is refused. A JSON true arrives here as "true" and a JSON 1
    // as "1", so both switch the mode on.
    if (v == "true" || v == "1" || v == "yes") s.testMode = true;
    else if (v == "false" || v == "0" || v == "no") s.testMode = false;
    else return Needs(key, "true or false");
    return {};
  }
  return ApplyStandInAdSetting(s.network, key, v).error;
}

AdSettingsResult ParseAdSettings(const nlohmann::json& section, const std::vector<std::string>& overrides,
                                 std::uint32_t seed) {
  AdSettingsResult r;
  r.settings.network.seed = seed;
  if (!section.is_null()) {
    // A failed result still carries the settings applied so far, so callers must check `error`
    // before using them.
    if (!section.is_object()) return {r.settings, "content \"ads\" must be an object"};
    for (const auto& [key, value] : section.items()) {
      std::string text;
      if (value.is_string()) text = value.get<std::string>();
      else if (value.is_boolean()) text = value.get<bool>() ? "true" : "false";
      else if (value.is_number()) text = value.dump();
      else return {r.settings, "content \"ads\"." + key + " must be a string, number or boolean"};
      if (std::string e = ApplyAdSetting(r.settings, key, text); !e.empty()) return {r.settings, "content: " + e};
    }
  }
  for (const std::string& o : overrides) {
    // Only the first '=' splits: "video_id=a=b" sets video_id to "a=b". An empty key is refused
    // here, an empty value is left to the key's own check.
    const std::size_t eq = o.find('=');
    if (eq == std::string::npos || eq == 0) return {r.settings, "--ads needs KEY=VALUE, got '" + o + "'"};
    if (std::string e = ApplyAdSetting(r.settings, std::string_view(o).substr(0, eq), std::string_view(o).substr(eq + 1));
        !e.empty())
      return {r.settings, "--ads: " + e};
  }
  return r;
}

}  // namespace vg
