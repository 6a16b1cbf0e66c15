// Host commands.
#include "app/ScriptRunner.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "app/Expectation.h"
#include "platform/engine/Log.h"

namespace vg {
namespace {
// The whole text as a number; "nan" and "inf" parse but no command has a use for them.
template <class T>
bool Number(std::string_view text, T& out) {
  // The parse must end at the last character: "12x" stops at x and is refused, as are empty text,
  // a leading "+" and values out of range for T. Since "12x" may still store 12, callers use `out`
  // only after a true result.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if constexpr (std::is_floating_point_v<T>)
    if (ec == std::errc{} && !std::isfinite(out)) return false;
  return ec == std::errc{} && p == text.data() + text.size();
}
}  // namespace

CommandOutcome ScriptRunner::Execute(std::string_view raw) {
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return CommandOutcome::Ok;
  // The command ends at the first blank and the rest is one argument, so names may hold spaces:
  // "tap  Play Game" gives "tap" and "Play Game". Without a blank the argument is empty.
  const auto space = line.find_first_of(" \t");
  const std::string_view cmd = line.substr(0, space);
  const std::string_view arg = space == std::string_view::npos ? "" : Trim(line.substr(space));
  // Returns Failed so that a branch can report and leave in one statement. The line number is the
  // caller's to advance before Execute.
  auto fail = [&](const std::string& why) {
    err_ << "line " << lineNumber_ << ": " << EscapeForLog(why) << "\n";
    return CommandOutcome::Failed;
  };

  if (cmd == "tap") {
    if (arg.empty()) return fail("tap needs a button name");
    if (auto e = host_.Tap(arg); !e.empty()) return fail("tap: " + e);
  } else if (cmd == "back") {
    host_.Back();
  } else if (cmd == "wait") {
    double seconds = 0;
    if (!Number(arg, seconds) || seconds < 0 || seconds > 86400) return fail("wait needs seconds from 0 to 86400");
    host_.Wait(seconds);
  } else if (cmd == "frames") {
    long n = 0;
    if (!Number(arg, n) || n < 0 || n > 10'000'000) return fail("frames needs a count from 0 to 10000000");
    host_.Frames(n);
  } else if (cmd == "slide") {
    // Splits at the last blank, because the name may hold some: "slide Music Volume 0.5" sets
    // "Music Volume" to 0.5.
    const auto cut = arg.find_last_of(" \t");
    float v = 0;
    if (cut == std::string_view::npos || !Number(Trim(arg.substr(cut)), v)) return fail("slide needs NAME VALUE");
    if (auto e = host_.Slide(Trim(arg.substr(0, cut)), v); !e.empty()) return fail("slide: " + e);
  } else if (cmd == "state") {
    out_ << host_.State().dump() << "\n";
  } else if (cmd == "expect") {
    const ExpectResult r = CheckExpectation(host_.State(), arg);
    if (!r.ok) return fail("expect failed: " + r.message);
  } else if (cmd == "quit") {
    return CommandOutcome::Quit;
  } else {
    return fail("unknown command '" + std::string(cmd) + "'");
  }
  // A tap or a run of frames can make the game itself ask to quit, which ends the run just as the
  // quit command does.
  return host_.engine().quitRequested() ? CommandOutcome::Quit : CommandOutcome::Ok;
}

int ScriptRunner::RunScript(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber_;
    // A quit ends the script with success even when lines remain after it; a failure leaves the
    // remaining lines unread.
    switch (Execute(line)) {
      case CommandOutcome::Ok: break;
      case CommandOutcome::Failed: return 2;
      case CommandOutcome::Quit: return 0;
    }
  }
  return 0;
}

void ScriptRunner::PrintScreen() {
  const auto state = host_.State();
  out_ << "--- " << state["scene"].get<std::string>() << "  (t=" << state["time"].get<double>() << "s)\n";
  for (const auto& [path, text] : state["texts"].items())
    if (!text.get<std::string>().empty()) out_ << "  " << path << ": " << text.get<std::string>() << "\n";
  const auto buttons = host_.TappablePaths();
  // Shown numbers start at 1; RunInteractive takes the 1 off again.
  for (std::size_t i = 0; i < buttons.size(); ++i) out_ << "  [" << i + 1 << "] " << buttons[i] << "\n";
  out_ << "> " << std::flush;
}

int ScriptRunner::RunInteractive(std::istream& in) {
  PrintScreen();
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber_;
    std::string_view t = Trim(line);
    std::size_t n = 0;
    std::string command(t);
    // Parsed as unsigned, so "-1" is no button number and goes on to Execute as a command. The
    // list is read anew, but no frame has run since the screen was printed.
    if (!t.empty() && Number(t, n)) {
      const auto buttons = host_.TappablePaths();
      if (n == 0 || n > buttons.size()) {
        err_ << "no button " << n << "\n";
        PrintScreen();
        continue;
      }
      command = "tap " + buttons[n - 1];
    }
    // A failed command has already printed its reason and does not end the session; only a quit or
    // the end of input does.
    if (Execute(command) == CommandOutcome::Quit) return 0;
    PrintScreen();
  }
  return 0;
}

}  // namespace vg
