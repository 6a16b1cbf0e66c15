// A game run in a real window, driven by script lines on the virtual clock, for window tests
// that look at what a script leaves on screen; and the share of pixels two frames differ in.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands/ScriptRunner.h"
#include "app/window/WindowHost.h"
#include "app/window/WindowRun.h"
#include "content/ContentLoader.h"
#include "support/GameHarness.h"

namespace vg::test {

inline bool HaveDisplay() {
  const char* d = std::getenv("DISPLAY");
  return d && *d;
}

// Open() fails with whyNot set when no window can be had; the runner draws every frame.
struct ScriptedWindow {
  explicit ScriptedWindow(const HostOptions& options) : game(options) {
    WindowSettings settings;
    settings.vsync = false;
    settings.materials = MaterialTable(LoadContent(DefaultContentJson()).content->materials);
    window = WindowHost::Open(game.engine(), settings, whyNot);
    if (window) ShowScriptInWindow(*window, game.host(), runner);
  }
  GameHarness game;
  std::string whyNot;
  std::unique_ptr<WindowHost> window;
  std::ostringstream out, err;
  ScriptRunner runner{game.host(), out, err};
};

// The share of pixels whose colour differs noticeably between two RGBA frames.
inline double Differs(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  std::size_t differ = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += std::abs(a[i + c] - b[i + c]);
    differ += d > 24;
  }
  return static_cast<double>(differ) / static_cast<double>(a.size() / 4);
}

}  // namespace vg::test
