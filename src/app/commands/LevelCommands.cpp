// Level host commands.
#include "app/commands/LevelCommands.h"

#include "level/AutoDrive.h"
#include "platform/engine/Engine.h"

namespace vg {

// Claims the autodrive command and switches the AutoDrive it finds; it returns true even for a bad
// argument or no driver, so the caller reports `error` instead of trying other commands.
bool RunLevelCommand(Engine& engine, std::string_view cmd, std::string_view arg, std::string& error) {
  if (cmd != "autodrive") return false;
  if (arg != "on" && arg != "off") {
    error = "autodrive needs on or off";
    return true;
  }
  AutoDrive* drive = engine.FindObjectOfType<AutoDrive>(true);
  if (!drive) {
    error = "autodrive: no level scene is loaded";
    return true;
  }
  drive->setEnabled(arg == "on");
  return true;
}

}  // namespace vg
