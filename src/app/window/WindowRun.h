// The window host's run from the command line: opens the window, plays until it closes (or
// for a number of frames), and writes a screenshot or the frame times when asked.
#pragma once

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
int RunWindow(Engine& engine, const HostOptions& options, const std::vector<MaterialContent>& materials,
              std::string& whyNot);

}  // namespace vg
