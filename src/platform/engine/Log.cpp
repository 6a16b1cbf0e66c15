// Log storage and fan-out to sinks.
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace vg {

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` and its code point; 0 when malformed
// (truncated, overlong, a surrogate or beyond U+10FFFF).
std::size_t DecodeUtf8(std::string_view s, char32_t& cp) {
  // Through unsigned char, since a signed char would turn bytes from 0x80 up negative and fail the
  // range tests.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = b(0);
  std::size_t n = 0;
  if (lead < 0x80) return cp = lead, 1;
  // Leads 0xc0 and 0xc1 could only begin overlong forms; leaving them out here means the later
  // overlong test needs just the three and four byte cases.
  if (lead >= 0xc2 && lead <= 0xdf) n = 2, cp = lead & 0x1f;
  else if (lead >= 0xe0 && lead <= 0xef) n = 3, cp = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) n = 4, cp = lead & 0x07;
  else return 0;
  if (s.size() < n) return 0;
  for (std::size_t i = 1; i < n; ++i) {
    if ((b(i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: e2 80 a8 goes 0x2, 0x80, 0x2028.
    cp = (cp << 6) | (b(i) & 0x3f);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) return 0;
  return n;
}

bool Unsafe(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7f && cp <= 0x9f) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char buf[8];
  while (!text.empty()) {
    char32_t cp = 0;
    const std::size_t n = DecodeUtf8(text, cp);
    // Only one byte is consumed when decoding fails, so valid text right after a bad byte is kept:
    // ff 41 becomes \xff followed by A.
    if (n == 0 || (n == 1 && Unsafe(cp))) {
      std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(text[0]));
      out += buf;
      text.remove_prefix(1);
    } else if (Unsafe(cp)) {
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
      out += buf;
      text.remove_prefix(n);
    } else {
      out.append(text.substr(0, n));
      text.remove_prefix(n);
    }
  }
  return out;
}

void Log::Write(LogLevel level, std::string_view message) {
  const std::string safe = EscapeForLog(message);
  // Dropping the oldest entry before adding keeps the deque at kKeep lines at most.
  if (entries_.size() == kKeep) entries_.pop_front();
  entries_.push_back({level, safe});
  for (const auto& sink : sinks_) sink(level, safe);
}

bool Log::Contains(std::string_view message) const { return Count(message) > 0; }

// Matches whole messages as stored, that is after escaping: a line written with a newline is found
// only by its \x0a form.
std::size_t Log::Count(std::string_view message) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.message == message; }));
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

}  // namespace vg
