// Log escaping: text from files, arguments or content reaches a terminal with no control
// character, line break, direction override or stray byte in it, and readable text unchanged.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Log.h"

namespace vg {
namespace {

TEST(LogTest, TextFromOutsideIsEscapedOnTheWayIn) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain /tmp/vg/GameState.Gd", "plain /tmp/vg/GameState.Gd"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97"},  // é € 🚗 stay
      {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {"\x1b[31mred", "\\x1b[31mred"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"c1 \xc2\x9b" "31m", "c1 \\u009b31m"},                  // CSI as UTF-8
      {"raw \x9b", "raw \\x9b"},                               // a lone C1 byte is no UTF-8
      {"bidi \xe2\x80\xae", "bidi \\u202e"},                  // right-to-left override
      {"sep \xe2\x80\xa8", "sep \\u2028"},                    // line separator
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"cut \xe2\x82", "cut \\xe2\\x82"},
      {"already \\x1b escaped", "already \\x1b escaped"},
  };
  for (const auto& [raw, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(EscapeForLog(raw), shown);
    EXPECT_EQ(EscapeForLog(shown), shown) << "escaping twice changes nothing more";
  }

  Log log;
  std::string seen;
  log.AddSink([&](LogLevel, std::string_view m) { seen = m; });
  log.Warning("Refused \x1b]0;title\x07");
  EXPECT_EQ(seen, "Refused \\x1b]0;title\\x07");
  EXPECT_EQ(log.entries().back().message, seen);
}

}  // namespace
}  // namespace vg
