// Runs the vertigrade binary as a player's shell would and captures what it prints.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace vg::test {

struct HostRun {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved (or standard output only)
};

enum class Capture { Both, StandardOutput };

// `args` are appended to the binary's path as they stand (quote nothing that needs it). With
// `timeoutSeconds`, a game that hangs is stopped then instead of hanging the test.
inline HostRun RunHostBinary(const std::string& args, Capture capture = Capture::Both, int timeoutSeconds = 0) {
  HostRun r;
  const char* redirect = capture == Capture::Both ? " 2>&1" : " 2>/dev/null";
  const std::string timeout = timeoutSeconds > 0 ? "timeout " + std::to_string(timeoutSeconds) + " " : "";
  FILE* pipe = popen((timeout + VG_HOST_BINARY + " " + args + redirect).c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
  const int status = pclose(pipe);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Writes `script` beside the data directory and runs it with `--data-dir DIR/data`.
inline HostRun RunHostScript(const std::string& dir, const std::string& args, const std::string& script) {
  const std::string scriptPath = dir + "/script.txt";
  std::ofstream(scriptPath) << script;
  return RunHostBinary("--data-dir " + dir + "/data " + args + " --script " + scriptPath);
}

}  // namespace vg::test
