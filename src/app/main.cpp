// vertigrade: opens the game in a window when a display is present, else runs the headless
// host, driven by a script, on the virtual clock, or by a player at a terminal, on the wall
// clock.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/commands/ScriptRunner.h"
#include "app/hosts/GameSetup.h"
#include "app/hosts/HeadlessHost.h"
#include "app/hosts/HostOptions.h"
#include "app/window/WindowRun.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/DesktopAndroidBridge.h"
#include "platform/engine/Log.h"

int main(int argc, char** argv) {
  using namespace vg;
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseHostOptions(args);
  if (!parsed.options) {
    std::cerr << "vertigrade: " << parsed.error << "\n" << HostUsage();
    return 2;
  }
  const HostOptions& options = *parsed.options;
  if (options.help) {
    std::cout << HostUsage();
    return 0;
  }

  EngineSettings settings;
  settings.seed = options.seed;
  settings.persistentDataPath = options.dataDir;
  settings.linkOpener = std::make_shared<SystemLinkOpener>();
  Engine engine(settings);
  std::error_code ec;
  std::filesystem::create_directories(engine.persistentDataPath(), ec);
  if (ec) {
    std::cerr << "vertigrade: cannot create data directory " << EscapeForLog(engine.persistentDataPath()) << ": "
              << ec.message() << "\n";
    return 2;
  }
  engine.log().AddSink([verbose = options.verbose](LogLevel level, std::string_view message) {
    if (level != LogLevel::Info || verbose) std::cerr << "[" << ToString(level) << "] " << message << "\n";
  });

  // Shares print on standard error, so standard output stays one JSON state per line.
  AndroidBridge::Install(std::make_shared<DesktopAndroidBridge>(std::cerr));
  const bool fromStdin = options.scriptFile == "-" || (options.scriptFile.empty() && !isatty(STDIN_FILENO));
  const bool interactive = options.scriptFile.empty() && !fromStdin;
  HeadlessHost host(engine, options.frameSeconds, interactive ? HostClock::Wall : HostClock::Virtual);
  const GameSetupResult setup = InstallGame(engine, host, options);
  if (!setup.ok) {
    std::cerr << "vertigrade: " << setup.error << "\n";
    return 2;
  }
  engine.LoadScene(setup.startScene);
  // The script, from standard input or a file; none for a player at a terminal.
  std::ifstream file;
  std::istream* script = fromStdin ? &std::cin : nullptr;
  if (!interactive && !fromStdin) {
    file.open(options.scriptFile);
    if (!file) {
      std::cerr << "vertigrade: cannot read script " << EscapeForLog(options.scriptFile) << "\n";
      return 2;
    }
    script = &file;
  }
  if (WantsWindow(options, isatty(STDIN_FILENO))) {
    std::string whyNot;
    // Only a script named on the command line runs in the window; a pipe keeps to the terminal host.
    const int code = !options.scriptFile.empty() ? RunWindowScript(engine, host, options, setup.materials, *script, whyNot)
                            : RunWindow(engine, options, setup.materials, whyNot);
    if (code >= 0) return code;
    if (!options.screenshotFile.empty()) {
      std::cerr << "vertigrade: cannot take a screenshot: " << EscapeForLog(whyNot) << "\n";
      return 1;
    }
    std::cerr << "vertigrade: no window: " << EscapeForLog(whyNot) << "; using the terminal host\n";
  }
  host.Frames(1);

  ScriptRunner runner(host, std::cout, std::cerr);
  if (script) return runner.RunScript(*script);
  return runner.RunInteractive(STDIN_FILENO);
}
