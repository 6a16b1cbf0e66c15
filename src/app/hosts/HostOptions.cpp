// Parsing of the host's command line.
#include "app/hosts/HostOptions.h"

#include <charconv>

#include "platform/engine/Log.h"

namespace vg {

// Turns the command line into a HostOptions or a message saying why not. ParseHostOptions goes
// through the arguments once from left to right and gives up at the first bad one; combinations
// are judged only after the loop, when everything given is known. Success is a set of options with
// an empty error, failure is nullopt with a text. HostUsage only supplies the help text, and
// nothing ties it to the parser, so a new option has to be added in both places.
const char* HostUsage() {
  return "usage: vertigrade [options]\n"
         "  --data-dir DIR     where the save files live (default: the user's data directory)\n"
         "  --seed N           seed of the random generator (default 1)\n"
         "  --script FILE      run the commands in FILE ('-' for standard input)\n"
         "  --content FILE     authored game content to use instead of the built-in one\n"
         "  --ads KEY=VALUE    ad network setting (repeatable), e.g. --ads interstitial=fill\n"
         "  --scene NAME       start in this scene instead of the menu ('demo' shows the engine demo,\n"
         "                     'vehicle-lab' a car on a test pad)\n"
         "  --level ENV:N      start level N of environment ENV at once (as the menus would)\n"
         "  --free-drive ENV   start free drive in environment ENV at once\n"
         "  --opponents        lap races show their AI cars for this run (the profile's mode hides them)\n"
         "  --fps N            frames per second (default 60)\n"
         "  --verbose          print information lines of the log too\n"
         "  --headless         the terminal host, even when a display is present\n"
         "  --window           the window, even when standard input is not a terminal; with --script,\n"
         "                     the script runs in it on the virtual clock, drawing every frame\n"
         "  --screenshot FILE  run --frames frames (default 1) in the window, write the last as a PNG\n"
         "  --frames N         in the window: stop after N frames, on the virtual clock\n"
         "  --size WxH         window size in pixels (default 1280x720)\n"
         "  --no-vsync         do not wait for the display between frames\n"
         "  --frame-times      in the window: print the median and 99th percentile frame time at exit\n"
         "                     (past the first 60 frames in a run of more than 120)\n"
         "  --help             this text\n"
         "Without --script, a terminal gets the window when a display is present, else an interactive\n"
         "session; a pipe is read as a script.\n"
         "Script commands: tap NAME | back | wait SECONDS | frames N | state | slide NAME VALUE |\n"
         "                 expect PATH OP VALUE | quit   (lines starting with # are comments)\n"
         "                 screenshot FILE (with --window: the frame on screen as a PNG)\n"
         "Driving: hold INPUT VALUE | release INPUT|all (throttle, steer, brake, boost, handbrake) |\n"
         "         press reset|camera|pause | spawn N [UPGRADES] (in --scene vehicle-lab)\n";
}

namespace {
// Accepts only a text that is a number from end to end: "12x" stops at the x, an empty text has no
// digits, and a value too large for T reports an error. Leading blanks and a plus sign are refused
// too. For "12x" out has already become 12, so callers must give up on false and not read it.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && p == end;
}
}  // namespace

ParsedOptions ParseHostOptions(const std::vector<std::string>& args) {
  HostOptions o;
  // Both options write runEnvironment, and --free-drive clears runLevel, so the options alone
  // could not show that both were given.
  bool levelGiven = false, freeDriveGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves i onto it, so the loop's own step then passes it by.
    // Whatever follows is taken as the value, even another option: "--scene --verbose" asks for a
    // scene named "--verbose". It answers false when the option is the last argument.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad argument later in the line still gives its error
      // instead of the help.
      o.help = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--opponents") {
      o.opponents = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return {std::nullopt, "--data-dir needs a directory"};
    } else if (a == "--seed") {
      // There is no range test of its own: ParseNumber fails for a value that the type of o.seed
      // cannot hold.
      if (!value(v) || !ParseNumber(v, o.seed)) return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
    } else if (a == "--script") {
      if (!value(o.scriptFile) || o.scriptFile.empty()) return {std::nullopt, "--script needs a file"};
    } else if (a == "--content") {
      if (!value(o.contentFile) || o.contentFile.empty()) return {std::nullopt, "--content needs a file"};
    } else if (a == "--ads") {
      // Only the presence of "=" is checked here; InstallGame later hands the settings to
      // ConfigureAdServices, which can still refuse them. Repeats are kept in the order given.
      if (!value(v) || v.find('=') == std::string::npos) return {std::nullopt, "--ads needs KEY=VALUE"};
      o.ads.push_back(v);
    } else if (a == "--scene") {
      if (!value(o.scene) || o.scene.empty()) return {std::nullopt, "--scene needs a scene name"};
    } else if (a == "--level") {
      // A missing value and a missing colon both end as npos and share one message. In "1:3" the
      // colon is at 1, giving "1" and "3"; "1:3:5" splits at the first colon, and "3:5" then fails
      // as a number.
      const auto colon = value(v) ? v.find(':') : std::string::npos;
      if (colon == std::string::npos || !ParseNumber(v.substr(0, colon), o.runEnvironment) ||
          !ParseNumber(v.substr(colon + 1), o.runLevel) || o.runEnvironment < 1 || o.runLevel < 1)
        return {std::nullopt, "--level needs ENV:N, two whole numbers from 1 (e.g. --level 1:3)"};
      levelGiven = true;
    } else if (a == "--free-drive") {
      if (!value(v) || !ParseNumber(v, o.runEnvironment) || o.runEnvironment < 1)
        return {std::nullopt, "--free-drive needs an environment number from 1"};
      // Level 0 is how InstallGame recognises free drive; --level cannot produce it, as it demands
      // at least 1.
      o.runLevel = 0;
      freeDriveGiven = true;
    } else if (a == "--fps") {
      int fps = 0;
      // The lower limit also keeps the division below from dividing by zero; 50 gives frames of
      // 0.02 s and 1000 gives 0.001 s.
      if (!value(v) || !ParseNumber(v, fps) || fps < 1 || fps > 1000)
        return {std::nullopt, "--fps needs a whole number from 1 to 1000"};
      o.frameSeconds = 1.0 / fps;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--frame-times") {
      o.frameTimes = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile) || o.screenshotFile.empty()) return {std::nullopt, "--screenshot needs a file"};
    } else if (a == "--frames") {
      // A given count is at least 1, which is why the checks after the loop can use "above 0" to
      // mean that the option was used.
      if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 1 || o.frames > 10000000)
        return {std::nullopt, "--frames needs a whole number from 1 to 10000000"};
    } else if (a == "--size") {
      const auto x = value(v) ? v.find('x') : std::string::npos;
      // "1280x720" splits at index 4 into 1280 and 720. The separator is a lower-case x, so
      // "1280X720" is refused.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.windowWidth) ||
          !ParseNumber(v.substr(x + 1), o.windowHeight) || o.windowWidth < 64 || o.windowHeight < 64 ||
          o.windowWidth > 16384 || o.windowHeight > 16384)
        return {std::nullopt, "--size needs WIDTHxHEIGHT, each from 64 to 16384"};
    } else {
      // Options are matched as whole arguments, so "--seed=5" ends here, as does a bare word such
      // as "demo".
      return {std::nullopt, "unknown argument '" + EscapeForLog(a) + "'"};
    }
  }
  // Each starts the game somewhere else: keeping one silently would start a run not asked for.
  if (levelGiven && freeDriveGiven) return {std::nullopt, "--level and --free-drive cannot be combined; choose one run"};
  // An empty scene name was refused in the loop, so a non-empty one means that --scene was given.
  if (!o.scene.empty() && (levelGiven || freeDriveGiven))
    return {std::nullopt, std::string("--scene cannot be combined with ") + (levelGiven ? "--level" : "--free-drive") +
                              ", which starts in the menus and loads the level scene"};
  if (o.headless && (o.window || !o.screenshotFile.empty()))
    return {std::nullopt, "--headless cannot be combined with --window or --screenshot"};
  if (o.headless && (o.frames > 0 || o.frameTimes))
    return {std::nullopt, "--frames and --frame-times are for the window; drop --headless"};
  // A script runs its own frames and takes its pictures with its screenshot command.
  if (!o.scriptFile.empty() && (!o.screenshotFile.empty() || o.frames > 0))
    return {std::nullopt, "--script runs its own frames; drop --screenshot and --frames (the script's screenshot "
                          "command writes a picture)"};
  // With --window a script may be timed. Without a script, --frame-times passes here even when
  // --window is absent.
  if (!o.scriptFile.empty() && o.frameTimes && !o.window)
    return {std::nullopt, "--frame-times measures the window; add --window to run the script in it"};
  return {o, {}};
}

}  // namespace vg
