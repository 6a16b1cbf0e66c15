// Reads host commands line by line and carries them out: from a script, or typed by a
// player at a terminal.
#pragma once

#include <istream>
#include <ostream>
#include <string_view>

#include "app/HeadlessHost.h"

namespace vg {

enum class CommandOutcome { Ok, Failed, Quit };

class ScriptRunner {
 public:
  ScriptRunner(HeadlessHost& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}

  CommandOutcome Execute(std::string_view line);
  // Runs every line; stops at the first failure. Exit code: 0 success, 2 failure.
  int RunScript(std::istream& in);
  // Shows the screen after each command; a bare number taps that button.
  int RunInteractive(std::istream& in);
  void PrintScreen();

 private:
  HeadlessHost& host_;
  std::ostream& out_;
  std::ostream& err_;
  long lineNumber_ = 0;
};

}  // namespace vg
