// Command-line run of the window host.
#include "app/window/WindowRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/commands/ScriptRunner.h"
#include "app/window/WindowHost.h"
#include "platform/engine/Log.h"

namespace vg {

bool WantsWindow(const HostOptions& options, bool stdinIsTerminal) {
  if (options.headless) return false;
  if (options.window || !options.screenshotFile.empty() || options.frames > 0 || options.frameTimes) return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const bool display = (x11 && *x11) || (wayland && *wayland);
  return display && options.scriptFile.empty() && stdinIsTerminal;
}

namespace {
std::unique_ptr<WindowHost> OpenFor(Engine& engine, const HostOptions& options,
                                    const std::vector<MaterialContent>& materials, std::string& whyNot) {
  WindowSettings settings;
  settings.materials = MaterialTable(materials);
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.vsync = options.vsync;
  // Runs that end by themselves (a screenshot, counted frames, a script) need no player.
  settings.allowOffscreen = !options.screenshotFile.empty() || options.frames > 0 || !options.scriptFile.empty();
  std::unique_ptr<WindowHost> window = WindowHost::Open(engine, settings, whyNot);
  if (window) window->KeepFrameTimes(options.frameTimes);
  return window;
}

// The end of a run: the frame times when asked, and the GL errors, which fail it.
int Finish(WindowHost& window, const HostOptions& options, int code) {
  if (options.frameTimes && !window.frameTimes().empty()) {
    // The first second warms up (shaders, text textures, caches) and is left out of a long run.
    constexpr std::size_t kWarmUp = 60;
    std::vector<double> t = window.frameTimes();
    if (t.size() > 2 * kWarmUp) t.erase(t.begin(), t.begin() + kWarmUp);
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    const double p99 = t[std::min(t.size() - 1, t.size() * 99 / 100)];
    std::fprintf(stderr, "frame time at %dx%d over %zu frames: median %.2f ms, p99 %.2f ms\n", window.pixelWidth(),
                 window.pixelHeight(), t.size(), median * 1000, p99 * 1000);
  }
  if (window.glErrorCount() > 0) {
    std::cerr << "vertigrade: " << window.glErrorCount() << " OpenGL errors, the first " << window.firstGlError()
              << "\n";
    code = 1;
  }
  return code;
}
}  // namespace

int RunWindow(Engine& engine, const HostOptions& options, const std::vector<MaterialContent>& materials,
              std::string& whyNot) {
  std::unique_ptr<WindowHost> window = OpenFor(engine, options, materials, whyNot);
  if (!window) return -1;

  // A counted run is on the virtual clock, so a screenshot shows the same frame every time.
  const long frames = options.frames > 0 ? options.frames : (options.screenshotFile.empty() ? 0 : 1);
  if (frames > 0) {
    for (long i = 0; i < frames && !window->closed(); ++i) window->Frame(options.frameSeconds);
  } else {
    window->Run();
  }

  int code = 0;
  if (!options.screenshotFile.empty()) {
    if (std::string error = window->Screenshot(options.screenshotFile); !error.empty()) {
      std::cerr << "vertigrade: " << EscapeForLog(error) << "\n";  // it holds the path as given
      code = 1;
    }
  }
  return Finish(*window, options, code);
}

void ShowScriptInWindow(WindowHost& window, HeadlessHost& host, ScriptRunner& runner) {
  // Every frame the script runs is shown; closing the window ends the run as quitting would.
  host.SetFrameObserver([&window, &engine = host.engine()] {
    window.ShowScriptedFrame();
    if (window.closed()) engine.Quit();
  });
  runner.AddCommand("screenshot", [&window](std::string_view file) -> std::string {
    if (file.empty()) return "needs a file";
    return window.Screenshot(std::string(file));
  });
}

int RunWindowScript(Engine& engine, HeadlessHost& host, const HostOptions& options,
                    const std::vector<MaterialContent>& materials, std::istream& script, std::string& whyNot) {
  std::unique_ptr<WindowHost> window = OpenFor(engine, options, materials, whyNot);
  if (!window) return -1;
  ScriptRunner runner(host, std::cout, std::cerr);
  ShowScriptInWindow(*window, host, runner);
  host.Frames(1);
  const int code = runner.RunScript(script);
  host.SetFrameObserver({});
  return Finish(*window, options, code);
}

}  // namespace vg
