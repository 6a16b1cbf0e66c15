// Reads host commands line by line and carries them out: from a script, or typed by a
// player at a terminal.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands/VehicleCommands.h"
#include "app/hosts/HeadlessHost.h"

namespace vg {

enum class CommandOutcome { Ok, Failed, Quit };

class ScriptRunner {
 public:
  // Longer lines are refused: no command needs more, and an endless line must not fill memory.
  static constexpr std::size_t kMaxLineBytes = 1 << 20;

  ScriptRunner(HeadlessHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}

  CommandOutcome Execute(std::string_view line);
  // Runs every line; stops at the first failure. Exit code: 0 success, 2 failure.
  int RunScript(std::istream& in);
  // Shows the screen after each command; a bare number taps that button as listed on the
  // last screen shown; an empty line shows the screen again; drive keys (DriveKeys) drive.
  int RunInteractive(std::istream& in);
  // The same reading a terminal (or any file descriptor): while no command has been typed,
  // frames go on at the host's rate when the host runs on the wall clock.
  int RunInteractive(int fd);
  void PrintScreen();

  // A command only some hosts have (the window's `screenshot FILE`): given the rest of the
  // line, it answers an error text, empty on success.
  using HostCommand = std::function<std::string(std::string_view arg)>;
  void AddCommand(std::string name, HostCommand command);

 private:
  HeadlessHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  // One typed line; false when the session ends.
  bool Interact(std::string_view line);

  long lineNumber_ = 0;
  std::vector<std::string> shownButtons_;  // as numbered on the last screen
  DriveKeys driveKeys_;                    // typed drive keys held as toggles
  std::vector<std::pair<std::string, HostCommand>> hostCommands_;
};

}  // namespace vg
