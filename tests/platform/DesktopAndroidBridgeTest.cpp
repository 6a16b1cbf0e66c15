// The desktop stand-in for the Android bridge: what it records, what it prints, and that
// calls it does not know are recorded as such and do nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/android/DesktopAndroidBridge.h"

namespace vg {
namespace {

using Kind = DesktopAndroidBridge::Kind;

// Builds and starts a send intent as a caller on Android would.
void Send(AndroidBridge& bridge, const std::string& type, const std::string& subject, const std::string& text) {
  const std::string intentClass = "android.content.Intent";
  AndroidObject intent = bridge.NewObject(intentClass, {});
  // The constant is looked up through the bridge and its result passed on unchanged, so each
  // lookup adds to what the bridge handles as well as the call that uses it.
  bridge.Call(intent, "setAction", {bridge.GetStatic(intentClass, "ACTION_SEND")});
  bridge.Call(intent, "setType", {type});
  bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_SUBJECT"), subject});
  bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_TEXT"), text});
  AndroidObject activity = AsObject(bridge.GetStatic(AndroidBridge::kPlayerClass, AndroidBridge::kCurrentActivity));
  // This stays the last bridge call, because both tests that inspect records().back() after Send
  // expect to find startActivity there.
  bridge.Call(activity, "startActivity", {intent});
}

TEST(DesktopAndroidBridgeTest, APlainTextSendPrintsSubjectAndBody) {
  std::ostringstream out;
  DesktopAndroidBridge bridge(out);
  Send(bridge, "text/plain", "Subject line", "Body with a link https://example.com");

  EXPECT_EQ(out.str(), "Share: Subject line\nBody with a link https://example.com\n");
  ASSERT_EQ(bridge.shares().size(), 1u);
  EXPECT_EQ(bridge.shares()[0].subject, "Subject line");
  // A failure names the class and member, since one unrecognised step anywhere in Send is enough
  // to break this.
  for (const auto& r : bridge.records()) EXPECT_TRUE(r.known) << r.className << "." << r.member;
  ASSERT_FALSE(bridge.records().empty());
  EXPECT_EQ(bridge.records().back().kind, Kind::Call);
  EXPECT_EQ(bridge.records().back().className, "android.app.Activity");
  EXPECT_EQ(bridge.records().back().member, "startActivity");
}

TEST(DesktopAndroidBridgeTest, OtherIntentsAndUnknownCallsPrintNothing) {
  std::ostringstream out;
  DesktopAndroidBridge bridge(out);
  Send(bridge, "image/png", "s", "b");
  EXPECT_FALSE(bridge.records().back().known) << "a desktop cannot start a non-text send";

  EXPECT_FALSE(bridge.NewObject("android.net.Uri", {}));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.GetStatic("android.content.Intent", "ACTION_VIEW")));
  // An empty object makes even setType unknown, though Send uses the same member on a real intent.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(AndroidObject{}, "setType", {std::string("x")})));
  // A real intent and, below, the real activity leave the arguments as the only thing wrong with
  // the two calls.
  AndroidObject intent = bridge.NewObject("android.content.Intent", {});
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bridge.Call(intent, "putExtra", {std::string("only key")})));
  AndroidObject activity = AsObject(bridge.GetStatic(AndroidBridge::kPlayerClass, AndroidBridge::kCurrentActivity));
  bridge.Call(activity, "startActivity", {std::string("not an intent")});

  std::size_t unknown = 0;
  for (const auto& r : bridge.records()) unknown += !r.known;
  // The six are the image/png startActivity, the Uri object, ACTION_VIEW, setType on the empty
  // object, putExtra without a value, and startActivity given a string.
  EXPECT_EQ(unknown, 6u);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(bridge.shares().empty());
}

TEST(DesktopAndroidBridgeTest, ControlBytesDoNotReachTheTerminal) {
  std::ostringstream out;
  DesktopAndroidBridge bridge(out);
  // The literal is split because a hex escape takes every hex digit after it, so \x9b would
  // swallow the 2. The bytes c2 9b are U+009B in UTF-8.
  Send(bridge, "text/plain", "a\x1b[2Jb", "line\rover\nc1 \xc2\x9b" "2J");
  // Escape, carriage return and U+009B come out as visible text, while the body's own newline
  // passes through.
  EXPECT_EQ(out.str(), "Share: a\\x1b[2Jb\nline\\x0dover\nc1 \\u009b2J\n");
  EXPECT_EQ(bridge.shares()[0].subject, "a\x1b[2Jb") << "the recorded share keeps the text as sent";
}

}  // namespace
}  // namespace vg
