// Outward links: which schemes reach the system, and how a refused link is reported.
#include <gtest/gtest.h>

#include <string>

#include "menus/OutwardLink.h"
#include "platform/engine/Engine.h"

namespace vg {
namespace {

// Runs a table of links through OpenOutwardLink and checks each outcome from both sides: the
// return value and what the engine recorded. An opened link must appear once in openedUrls, byte
// for byte, with an empty log; a refused one must leave openedUrls empty and add one warning. Each
// test builds its own Engine, so both records start empty and the counts need no baseline. Two
// further tests look at the text of the warning, for its length and its escaping.
struct LinkCase {
  const char* why;
  std::string url;
  // Both the expected return value and the switch between the two sets of checks in the test body.
  bool opened;
};

class OutwardLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(OutwardLinkTest, OnlyWebAndStoreLinksAreOpened) {
  const LinkCase& c = GetParam();
  Engine engine;
  EXPECT_EQ(OpenOutwardLink(engine, c.url), c.opened) << c.why;
  if (c.opened) {
    // ASSERT rather than EXPECT, because the next line indexes the first element and must not run
    // on an empty list.
    ASSERT_EQ(engine.openedUrls().size(), 1u);
    EXPECT_EQ(engine.openedUrls()[0], c.url) << "handed on unchanged";
    EXPECT_TRUE(engine.log().entries().empty());
  } else {
    EXPECT_TRUE(engine.openedUrls().empty()) << c.why;
    ASSERT_EQ(engine.log().entries().size(), 1u);
    const LogEntry& line = engine.log().entries()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    // rfind with a start position of 0 can match only at the very beginning, so a result of 0
    // means the message starts with this text.
    EXPECT_EQ(line.message.rfind("Refused to open the link ", 0), 0u) << line.message;
    EXPECT_EQ(line.message.find('\n'), std::string::npos) << "control bytes are escaped in the log";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Schemes, OutwardLinkTest,
    testing::Values(
        LinkCase{"store page on the web", "https://play.google.com/store/apps/details?id=com.korvanta.megaramp", true},
        LinkCase{"plain http", "http://example.com/page", true},
        LinkCase{"schemes are case-insensitive", "HTTPS://EXAMPLE.COM", true},
        LinkCase{"the store's own scheme", "market://details?id=com.korvanta.citytaxi", true},
        LinkCase{"absent link", "", false},
        LinkCase{"local file", "file:///etc/passwd", false},
        LinkCase{"script", "javascript:alert(1)", false},
        LinkCase{"other app schemes", "intent://scan/#Intent;scheme=zxing;end", false},
        LinkCase{"unknown scheme", "ftp://example.com", false},
        LinkCase{"a program path", "/usr/bin/xterm", false},
        LinkCase{"looks like an option to the opener", "--help", false},
        LinkCase{"scheme only", "https://", false},
        LinkCase{"store scheme only", "market:", false},
        LinkCase{"http without slashes", "https:example.com", false},
        LinkCase{"leading space", " https://example.com", false},
        LinkCase{"embedded space", "https://example.com/a b", false},
        LinkCase{"embedded newline", "https://example.com\n--help", false},
        LinkCase{"embedded nul", std::string("https://example.com\0/x", 22), false},
        LinkCase{"lookalike scheme", "httpsx://example.com", false}),
    [](const testing::TestParamInfo<LinkCase>& info) { return "case" + std::to_string(info.index); });

TEST(OutwardLinkLogTest, ALongRefusedLinkIsQuotedShort) {
  Engine engine;
  // The link is 100005 bytes long, so a message under 400 bytes can hold just a part of it.
  EXPECT_FALSE(OpenOutwardLink(engine, "data:" + std::string(100000, 'A')));
  ASSERT_EQ(engine.log().entries().size(), 1u);
  EXPECT_LT(engine.log().entries()[0].message.size(), 400u);
}

TEST(OutwardLinkLogTest, ARefusedLinkReachesTheLogEscaped) {
  Engine engine;
  // The literal is split before "31m" because a hex escape takes in every hex digit that follows
  // it, and 3 and 1 are such digits.
  EXPECT_FALSE(OpenOutwardLink(engine, "javascript:\x9b\xc2\x9b" "31m\x1b]0;x"));
  ASSERT_EQ(engine.log().entries().size(), 1u);
  const std::string& message = engine.log().entries()[0].message;
  EXPECT_NE(message.find("\"javascript:\\x9b\\u009b31m\\x1b]0;x\""), std::string::npos) << message;
}

}  // namespace
}  // namespace vg
