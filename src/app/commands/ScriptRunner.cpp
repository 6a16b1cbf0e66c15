// Host commands, from a script or typed at a terminal.
#include "app/commands/ScriptRunner.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

#include "app/commands/Expectation.h"
#include "app/commands/LevelCommands.h"
#include "app/commands/VehicleCommands.h"
#include "app/labs/VehicleLabScene.h"
#include "platform/engine/Log.h"

namespace vg {
namespace {
// The whole text as a number; "nan" and "inf" parse but no command has a use for them.
template <class T>
bool Number(std::string_view text, T& out) {
  // Success needs both no error and a parse that reached the end, so "3 s" is refused. A leading
  // blank is refused too, which is why the callers trim first.
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if constexpr (std::is_floating_point_v<T>)
    if (ec == std::errc{} && !std::isfinite(out)) return false;
  return ec == std::errc{} && p == text.data() + text.size();
}
// After TooLong the rest of that line is still in the stream, so a reader that wants to go on must
// skip it first.
enum class LineRead { Line, TooLong, End };

// One line without its newline. A line past ScriptRunner::kMaxLineBytes is refused as soon as
// it passes the cap, so a script of one endless line is never held whole.
LineRead ReadLine(std::istream& in, std::string& line) {
  line.clear();
  std::streambuf* buf = in.rdbuf();
  for (bool any = false;; any = true) {
    const int c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    // Reading through the buffer sets no stream flags, so the end is marked by hand. A last line
    // without a newline still counts as a line; the next call then reports End.
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return any ? LineRead::Line : LineRead::End;
    }
    if (c == '\n') return LineRead::Line;
    // Tested after the newline, so a line of exactly the cap is accepted. The byte taken here is
    // then not a newline, and SkipRestOfLine stops at the end of this same line.
    if (line.size() == ScriptRunner::kMaxLineBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
}

void SkipRestOfLine(std::istream& in) { in.ignore(std::numeric_limits<std::streamsize>::max(), '\n'); }

std::string TooLongMessage(long lineNumber) {
  return "line " + std::to_string(lineNumber) + ": longer than " + std::to_string(ScriptRunner::kMaxLineBytes) +
         " bytes; a command fits on one line\n";
}

}  // namespace

CommandOutcome ScriptRunner::Execute(std::string_view raw) {
  const std::string_view line = Trim(raw);
  if (line.empty() || line.front() == '#') return CommandOutcome::Ok;
  const auto space = line.find_first_of(" \t");
  const std::string_view cmd = line.substr(0, space);
  const std::string_view arg = space == std::string_view::npos ? "" : Trim(line.substr(space));
  // Needs lineNumber_ to be advanced already; RunScript and Interact do so before they call
  // Execute.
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
    const auto cut = arg.find_last_of(" \t");
    float v = 0;
    if (cut == std::string_view::npos || !Number(Trim(arg.substr(cut)), v)) return fail("slide needs NAME VALUE");
    if (auto e = host_.Slide(Trim(arg.substr(0, cut)), v); !e.empty()) return fail("slide: " + e);
  } else if (cmd == "state") {
    out_ << host_.FrameState().dump() << "\n";
  } else if (cmd == "expect") {
    const ExpectResult r = CheckExpectation(host_.FrameState(), arg);
    if (!r.ok) return fail("expect failed: " + r.message);
  } else if (cmd == "until") {
    // Advances time in steps of 0.1 s until the expectation holds, for at most SECONDS.
    constexpr double kStep = 0.1;
    // Here the first blank is the cut, unlike in slide: the seconds come first and the expectation
    // may hold blanks itself.
    const auto cut = arg.find_first_of(" \t");
    double seconds = 0;
    if (cut == std::string_view::npos || !Number(arg.substr(0, cut), seconds) || seconds <= 0 || seconds > 86400)
      return fail("until needs seconds from 0 to 86400 and an expectation");
    const std::string_view expression = Trim(arg.substr(cut));
    // Checked once before any waiting, so an expectation that already holds takes no game time.
    // Each round then waits first and checks after, so the state from the last step is judged too.
    ExpectResult r = CheckExpectation(host_.FrameState(), expression);
    for (double waited = 0; !r.ok && waited < seconds; waited += kStep) {
      host_.Wait(kStep);
      r = CheckExpectation(host_.FrameState(), expression);
    }
    if (!r.ok) return fail("until failed after " + std::string(arg.substr(0, cut)) + " s: " + r.message);
  } else if (cmd == "quit") {
    return CommandOutcome::Quit;
  } else if (std::string e; RunVehicleCommand(host_.engine(), cmd, arg, e)) {
    if (!e.empty()) return fail(e);
    // Runs a frame after the press, before the next command is read.
    if (cmd == "press") host_.Frames(1);
  } else if (std::string e; RunVehicleLabCommand(host_.engine(), cmd, arg, e)) {
    if (!e.empty()) return fail(e);
  } else if (std::string e; RunLevelCommand(host_.engine(), cmd, arg, e)) {
    if (!e.empty()) return fail(e);
  } else if (auto it = std::find_if(hostCommands_.begin(), hostCommands_.end(),
                                    [&](const auto& c) { return c.first == cmd; });
             it != hostCommands_.end()) {
    // Registered commands are searched after the built-in ones, so they cannot replace those, and
    // by name in order of registration, so the first of two equal names is used.
    if (std::string e = it->second(arg); !e.empty()) return fail(std::string(cmd) + ": " + e);
  } else if (cmd == "screenshot") {
    // Reached only when no registered command took the name.
    return fail("screenshot needs the window: run with --window");
  } else {
    return fail("unknown command '" + std::string(cmd) + "'");
  }
  return host_.engine().quitRequested() ? CommandOutcome::Quit : CommandOutcome::Ok;
}

void ScriptRunner::AddCommand(std::string name, HostCommand command) {
  hostCommands_.emplace_back(std::move(name), std::move(command));
}

int ScriptRunner::RunScript(std::istream& in) {
  std::string line;
  for (LineRead read; (read = ReadLine(in, line)) != LineRead::End;) {
    ++lineNumber_;
    // There is no need to skip the rest of the line, as the script ends here.
    if (read == LineRead::TooLong) {
      err_ << TooLongMessage(lineNumber_);
      return 2;
    }
    switch (Execute(line)) {
      case CommandOutcome::Ok: break;
      case CommandOutcome::Failed: return 2;
      case CommandOutcome::Quit: return 0;
    }
  }
  return 0;
}

void ScriptRunner::PrintScreen() {
  // Through a const reference operator[] cannot add a missing key, so scene, time, texts and
  // buttons must be in the state.
  const nlohmann::json& state = host_.FrameState();
  out_ << "--- " << state["scene"].get<std::string>() << "  (t=" << state["time"].get<double>() << "s)\n";
  for (const auto& [path, text] : state["texts"].items())
    if (!text.get<std::string>().empty()) out_ << "  " << path << ": " << text.get<std::string>() << "\n";
  if (const std::string car = VehicleLine(host_.engine()); !car.empty()) out_ << "  " << car << "\n";
  // Kept as shown, since Interact resolves a typed number against this list.
  shownButtons_ = state["buttons"].get<std::vector<std::string>>();
  for (std::size_t i = 0; i < shownButtons_.size(); ++i) out_ << "  [" << i + 1 << "] " << shownButtons_[i] << "\n";
  // Flushed because the prompt has no newline and would otherwise stay in the buffer while the
  // runner waits for input.
  out_ << "> " << std::flush;
}

// Returns false only when the session should end; a failed command or a wrong number still returns
// true.
bool ScriptRunner::Interact(std::string_view typed) {
  ++lineNumber_;
  const std::string_view t = Trim(typed);
  std::size_t n = 0;
  std::string command(t);
  if (!t.empty() && Number(t, n)) {
    // Uses the list from the last printed screen and not the current one, because frames may have
    // run since. With 3 buttons shown, "3" taps entry 2 by its path, while "0" and "4" are
    // refused; Tap still checks that the widget can be used now.
    if (n == 0 || n > shownButtons_.size()) {
      err_ << "no button " << n << "\n";
      PrintScreen();
      return true;
    }
    command = "tap " + shownButtons_[n - 1];
  } else if (std::string key = driveKeys_.Command(t); !key.empty()) {
    command = std::move(key);
  }
  if (Execute(command) == CommandOutcome::Quit) return false;
  PrintScreen();
  return true;
}

// Blocks in the read, so game time moves only through the commands themselves. The overload for a
// file descriptor also runs frames while it waits.
int ScriptRunner::RunInteractive(std::istream& in) {
  PrintScreen();
  std::string line;
  for (LineRead read; (read = ReadLine(in, line)) != LineRead::End;) {
    if (read == LineRead::TooLong) {
      SkipRestOfLine(in);
      // Interact is not called for this line, so the number is advanced here to keep later
      // messages in step.
      err_ << TooLongMessage(++lineNumber_);
      PrintScreen();
    } else if (!Interact(line)) {
      return 0;
    }
  }
  return 0;
}

// Input arrives in arbitrary pieces, so `pending` carries an unfinished line over from one read to
// the next while frames go on in between.
int ScriptRunner::RunInteractive(int fd) {
  PrintScreen();
  std::string pending;
  bool skippingLong = false;
  char buf[4096];
  for (;;) {
    // Whole lines first, then wait for more input until the next frame is due.
    for (auto nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n')) {
      const std::string line = pending.substr(0, nl);
      // One read may bring several lines; each is removed before it runs, and all of them run
      // before the next wait.
      pending.erase(0, nl + 1);
      if (!Interact(line)) return 0;
    }
    // Interact reports a quit only when a line was typed; this covers one requested without any
    // input.
    if (host_.engine().quitRequested()) return 0;
    const auto next = host_.RunDueFrames();
    // A negative timeout makes poll wait without limit, which is right only when no next frame is
    // due.
    int timeoutMs = -1;
    if (next != std::chrono::steady_clock::time_point::max()) {
      // Rounded up so that poll does not wake just before the frame: 0.4 ms left becomes 1 ms,
      // where rounding down would give 0 and spin. A frame already overdue is held at 0, as a
      // negative value would wait forever.
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
      timeoutMs = static_cast<int>(std::max<long long>(0, left.count()));
    }
    pollfd p{fd, POLLIN, 0};
    const int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno != EINTR) return 0;
    // A timeout or a signal brings no input, so go round again and run the frames now due.
    if (ready <= 0) continue;
    const ssize_t got = read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // At the end of input a last line without a newline still runs. While a long line is being
      // skipped `pending` is empty here, so no fragment of it is run.
      if (!pending.empty() && !Interact(pending)) return 0;
      return 0;
    }
    pending.append(buf, static_cast<std::size_t>(got));
    // A line that outgrows the cap is dropped up to its newline, however long it goes on.
    if (pending.find('\n') == std::string::npos && pending.size() > kMaxLineBytes) {
      // Reported and counted once for the whole line, however many reads it spans.
      if (!skippingLong) err_ << TooLongMessage(++lineNumber_);
      skippingLong = true;
      pending.clear();
    } else if (skippingLong) {
      if (const auto nl = pending.find('\n'); nl != std::string::npos) {
        // The text after the newline belongs to the next line and stays, to be run at the top of
        // the loop if it is complete.
        pending.erase(0, nl + 1);
        skippingLong = false;
        PrintScreen();
      } else {
        pending.clear();
      }
    }
  }
}

}  // namespace vg
