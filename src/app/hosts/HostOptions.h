// Command-line options of the hosts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vg {

struct HostOptions {
  std::string dataDir;        // empty: the user's data directory
  std::uint32_t seed = 1;
  std::string scriptFile;     // empty: interactive on a terminal, else standard input; "-" is stdin
  std::string contentFile;    // empty: the built-in content
  std::vector<std::string> ads;  // ad network settings, "key=value"
  std::string scene;          // start scene override (e.g. "demo")
  // Start a run at once, through the menus: a level (--level ENV:N) or free drive
  // (--free-drive ENV). 0 when not asked for.
  int runEnvironment = 0;
  int runLevel = 0;  // 0 with an environment: free drive
  double frameSeconds = 1.0 / 60.0;
  bool verbose = false;       // also print information lines of the log
  bool opponents = false;     // lap races show their AI cars whatever the profile's mode
  // Window host.
  bool headless = false;      // the terminal host even when a display is present
  bool window = false;        // the window even when not on a terminal
  std::string screenshotFile; // write the last frame as a PNG and exit
  long frames = 0;            // with the window: stop after this many frames (virtual clock)
  int windowWidth = 1280, windowHeight = 720;
  bool vsync = true;
  bool frameTimes = false;    // print the median and 99th percentile of the frame times
  bool help = false;
};

struct ParsedOptions {
  std::optional<HostOptions> options;
  std::string error;  // set when options is empty
};

ParsedOptions ParseHostOptions(const std::vector<std::string>& args);
const char* HostUsage();

}  // namespace vg
