// Scheme policy for outward links.
#include "menus/OutwardLink.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace vg {
namespace {

constexpr std::array<std::string_view, 3> kAllowedPrefixes = {"http://", "https://", "market:"};
constexpr std::size_t kShownLength = 200;  // a refused link is quoted in the log, cut to this

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The link as it may appear in a log line: length bounded, escaped as everything from outside is.
std::string Quoted(std::string_view url) {
  const std::string shown = EscapeForLog(url.substr(0, kShownLength));
  return "\"" + shown + (url.size() > kShownLength ? "..." : "") + "\"";
}

}  // namespace

bool IsOpenableLink(std::string_view url) {
  const bool clean = std::none_of(url.begin(), url.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c <= 0x20 || c == 0x7f;
  });
  if (!clean) return false;
  return std::any_of(kAllowedPrefixes.begin(), kAllowedPrefixes.end(), [url](std::string_view prefix) {
    return url.size() > prefix.size() && StartsWithNoCase(url, prefix);
  });
}

bool OpenOutwardLink(Engine& engine, const std::string& url) {
  if (!IsOpenableLink(url)) {
    engine.log().Warning("Refused to open the link " + Quoted(url) + ": only http, https and market links are opened");
    return false;
  }
  engine.OpenURL(url);
  return true;
}

}  // namespace vg
