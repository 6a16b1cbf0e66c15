// The window host's run from the command line: opens the window, plays until it closes (or
// for a number of frames, or through a script), and writes a screenshot or the frame times
// when asked.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "app/hosts/HostOptions.h"
#include "content/MaterialContent.h"
#include "platform/engine/Engine.h"

namespace vg {

// True when the command line and the environment ask for the window: not --headless, and
// --window, --screenshot, --frames or --frame-times, or an interactive run with a display
// present.
bool WantsWindow(const HostOptions& options, bool stdinIsTerminal);

// Runs the window host. Returns the exit code, or -1 with `whyNot` set when no window can
// be opened (the caller falls back to the terminal host).
class HeadlessHost;
class ScriptRunner;
class WindowHost;

int RunWindow(Engine& engine, const HostOptions& options, const std::vector<MaterialContent>& materials,
              std::string& whyNot);

// Shows every frame the host runs in `window` and gives `runner` the screenshot command; the
// host keeps the window until its observer is cleared.
void ShowScriptInWindow(WindowHost& window, HeadlessHost& host, ScriptRunner& runner);

// Runs `script` in the window: the headless host's commands, on its virtual clock, with every
// frame drawn, and `screenshot FILE` writing the frame on screen. Returns the script's exit
// code (a GL error fails the run), or -1 with `whyNot` set when no window can be opened.
int RunWindowScript(Engine& engine, HeadlessHost& host, const HostOptions& options,
                    const std::vector<MaterialContent>& materials, std::istream& script, std::string& whyNot);

}  // namespace vg
